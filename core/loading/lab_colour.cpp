/*
 * Converts one Lab pixel to sRGB bytes. The stored bytes become L, a and b, the CIE inverse
 * function gives XYZ scaled by the D65 white, a matrix gives linear red, green and blue, and each
 * of these is gamma-encoded to a byte.
 */
#include "core/loading/lab_colour.h"

#include <algorithm>
#include <cmath>

namespace core {

namespace {

constexpr double kEpsilon = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;
constexpr double kWhiteX = 0.950456, kWhiteZ = 1.088754; // D65, the white sRGB is made for

double inverseF(double t)
{
    const double cube = t * t * t;
    // Below kEpsilon the linear segment replaces the cube, and the two meet at the threshold.
    return cube > kEpsilon ? cube : (116.0 * t - 16.0) / kKappa;
}

uint8_t encoded(double linear)
{
    const double v = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
    // Clamping before scaling keeps out-of-gamut values at 0 or 255 rather than letting the byte
    // wrap.
    return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

} // namespace

void labToBgr(uint8_t lByte, uint8_t aByte, uint8_t bByte, double middle, uint8_t* bgr)
{
    // Byte 255 gives L 100, and byte 128 gives about 50.2.
    const double l = lByte * 100.0 / 255.0;
    const double a = aByte - middle;
    const double b = bByte - middle;
    const double fy = (l + 16.0) / 116.0;
    const double x = kWhiteX * inverseF(fy + a / 500.0);
    // kKappa * kEpsilon is 8, so this tests L directly rather than cubing fy.
    const double y = l > kKappa * kEpsilon ? fy * fy * fy : l / kKappa;
    const double z = kWhiteZ * inverseF(fy - b / 200.0);
    bgr[2] = encoded(3.2404542 * x - 1.5371385 * y - 0.4985314 * z);
    bgr[1] = encoded(-0.9692660 * x + 1.8760108 * y + 0.0415560 * z);
    bgr[0] = encoded(0.0556434 * x - 0.2040259 * y + 1.0572252 * z);
}

} // namespace core
