#pragma once
// Lab pixels as a PSD stores them (L 0..255 for 0..100, a and b around their middle) to
// sRGB through XYZ, relative to the D65 white of sRGB: the colours other picture
// programs show for such documents.

#include <cstdint>

namespace core {

// The value of a and b that means no colour: other programs take 127.5 for 8-bit
// documents and 128 (in 8-bit units) for 16-bit ones.
constexpr double kLabMiddle8 = 127.5;
constexpr double kLabMiddle16 = 128.0;

// Writes blue, green, red (the record's byte order) for one Lab pixel.
void labToBgr(uint8_t l, uint8_t a, uint8_t b, double middle, uint8_t* bgr);

} // namespace core
