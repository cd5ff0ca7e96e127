#include "core/imaging/resolution.h"

#include <cmath>
#include <limits>

namespace orvik {

namespace {
constexpr double kMetresPerInch = 0.0254;
}

int32_t pelsPerMetre(double density, DensityUnit unit)
{
    if (!std::isfinite(density) || density <= 0)
        return 0;
    const double perMetre = unit == DensityUnit::Inch ? density / kMetresPerInch : density * 100.0;
    const double rounded = std::round(perMetre);
    if (rounded >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return int32_t(rounded);
}

double dotsPerInch(int32_t pelsPerMetre)
{
    return pelsPerMetre > 0 ? pelsPerMetre * kMetresPerInch : 0.0;
}

} // namespace orvik
