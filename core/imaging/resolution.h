#pragma once
// Picture resolution as files store it (dots per inch or per centimetre) and as the
// picture record stores it (pixels per metre).

#include <cstdint>

namespace orvik {

enum class DensityUnit { Inch, Centimetre };

// Pixels per metre for a density in the given unit, rounded; 0 for a density that is
// not a positive finite number, and at most INT32_MAX.
int32_t pelsPerMetre(double density, DensityUnit unit);

// Dots per inch for pixels per metre (not rounded); 0 for 0 or less.
double dotsPerInch(int32_t pelsPerMetre);

} // namespace orvik
