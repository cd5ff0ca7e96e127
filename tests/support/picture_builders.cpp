#include "support/picture_builders.h"

#include <cmath>
#include <sstream>

namespace testpic {

Picture make(int width, int height, int bitCount, const std::vector<uint32_t>& palette,
             const std::function<uint32_t(int, int)>& fill, int32_t pelsPerMeter)
{
    core::NewDib spec;
    spec.width = width;
    spec.height = height;
    spec.bitCount = bitCount;
    spec.paletteEntries = uint32_t(palette.size());
    spec.clrUsed = uint32_t(palette.size());
    spec.xPelsPerMeter = spec.yPelsPerMeter = pelsPerMeter;
    Picture pic = core::createDib(spec);
    if (!pic)
        return pic;
    uint8_t* b = pic.mutableData();
    for (size_t i = 0; i < palette.size(); ++i) {
        b[54 + 4 * i + 0] = uint8_t(palette[i]);
        b[54 + 4 * i + 1] = uint8_t(palette[i] >> 8);
        b[54 + 4 * i + 2] = uint8_t(palette[i] >> 16);
    }
    if (fill)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                setPixel(pic, x, y, fill(x, y));
    return pic;
}

std::vector<uint32_t> greyPalette()
{
    std::vector<uint32_t> p(256);
    for (uint32_t i = 0; i < 256; ++i)
        p[i] = i * 0x010101u;
    return p;
}

uint32_t pixel(const Picture& pic, int x, int y)
{
    auto l = core::inspectDib(pic, true);
    if (!l || x < 0 || y < 0 || x >= l->width || y >= l->height) {
        ADD_FAILURE() << "pixel(" << x << ", " << y << ") outside the picture or bad record";
        return 0;
    }
    const uint8_t* r = l->imageRow(y);
    switch (l->bitCount) {
    case 1: return (r[x / 8] >> (7 - x % 8)) & 1;
    case 4: return x % 2 ? r[x / 2] & 15 : r[x / 2] >> 4;
    case 8: return r[x];
    case 16: return uint32_t(r[2 * x] | (r[2 * x + 1] << 8));
    case 24: return uint32_t(r[3 * x] | (r[3 * x + 1] << 8) | (r[3 * x + 2] << 16));
    default: return uint32_t(r[4 * x] | (r[4 * x + 1] << 8) | (r[4 * x + 2] << 16));
    }
}

void setPixel(Picture& pic, int x, int y, uint32_t v)
{
    auto m = core::mutableDib(pic, true);
    if (!m || x < 0 || y < 0 || x >= m->layout.width || y >= m->layout.height) {
        ADD_FAILURE() << "setPixel(" << x << ", " << y << ") outside the picture or bad record";
        return;
    }
    uint8_t* r = m->imageRow(y);
    switch (m->layout.bitCount) {
    case 1: {
        const uint8_t bit = uint8_t(0x80 >> (x % 8));
        r[x / 8] = uint8_t(v & 1 ? r[x / 8] | bit : r[x / 8] & ~bit);
        break;
    }
    case 4:
        r[x / 2] = uint8_t(x % 2 ? (r[x / 2] & 0xF0) | (v & 15) : (r[x / 2] & 0x0F) | ((v & 15) << 4));
        break;
    case 8: r[x] = uint8_t(v); break;
    case 16: r[2 * x] = uint8_t(v); r[2 * x + 1] = uint8_t(v >> 8); break;
    case 24: r[3 * x] = uint8_t(v); r[3 * x + 1] = uint8_t(v >> 8); r[3 * x + 2] = uint8_t(v >> 16); break;
    default: r[4 * x] = uint8_t(v); r[4 * x + 1] = uint8_t(v >> 8); r[4 * x + 2] = uint8_t(v >> 16); break;
    }
}

uint32_t colourAt(const Picture& pic, int x, int y)
{
    auto l = core::inspectDib(pic, true);
    if (!l)
        return 0;
    const uint32_t v = pixel(pic, x, y);
    switch (l->bitCount) {
    case 1: case 4: case 8: {
        uint8_t b, g, r;
        l->paletteEntry(v, b, g, r);
        return uint32_t(b) | (uint32_t(g) << 8) | (uint32_t(r) << 16);
    }
    case 16:
        return ((v & 31) << 3) | (((v >> 5) & 31) << 11) | (((v >> 10) & 31) << 19);
    default:
        return v;
    }
}

::testing::AssertionResult sameColours(const Picture& expected, const Picture& actual)
{
    auto e = core::inspectDib(expected, true);
    auto a = core::inspectDib(actual, true);
    if (!e || !a)
        return ::testing::AssertionFailure() << "a record does not inspect";
    if (e->width != a->width || e->height != a->height)
        return ::testing::AssertionFailure() << "size " << a->width << "x" << a->height
                                             << ", expected " << e->width << "x" << e->height;
    for (int y = 0; y < e->height; ++y)
        for (int x = 0; x < e->width; ++x) {
            const uint32_t ce = colourAt(expected, x, y), ca = colourAt(actual, x, y);
            if (ce != ca) {
                std::ostringstream s;
                s << "first difference at (" << x << ", " << y << "): expected 0x" << std::hex
                  << ce << ", got 0x" << ca;
                return ::testing::AssertionFailure() << s.str();
            }
        }
    return ::testing::AssertionSuccess();
}

Picture photoLike(int width, int height, uint32_t seed)
{
    uint32_t state = seed * 2654435761u + 1;
    auto noise = [&state] {
        state = state * 1664525u + 1013904223u;
        return int(state >> 28) - 8;
    };
    return make(width, height, 24, {}, [&](int x, int y) {
        const double fx = double(x) / width, fy = double(y) / height;
        int r = int(128 + 100 * std::sin(6.0 * fx + 2.0 * fy)) + noise();
        int g = int(128 + 90 * std::cos(4.0 * fy - 3.0 * fx)) + noise();
        int b = int(((x / 37 + y / 29) % 2) ? 200 : 60) + noise();
        auto clamp = [](int v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
        return clamp(b) | (clamp(g) << 8) | (clamp(r) << 16);
    });
}

int depthOf(const Picture& pic)
{
    const auto layout = core::inspectDib(pic);
    return layout ? layout->bitCount : 0;
}

} // namespace testpic
