#pragma once
// Colours as the system passes them around: 0x00BBGGRR (red in the low byte).

#include <cstdint>

namespace core {

using COLORREF = uint32_t;

constexpr COLORREF rgb(uint8_t red, uint8_t green, uint8_t blue)
{
    return COLORREF(red) | (COLORREF(green) << 8) | (COLORREF(blue) << 16);
}
constexpr uint8_t redOf(COLORREF c) { return uint8_t(c); }
constexpr uint8_t greenOf(COLORREF c) { return uint8_t(c >> 8); }
constexpr uint8_t blueOf(COLORREF c) { return uint8_t(c >> 16); }

} // namespace core
