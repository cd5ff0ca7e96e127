#include "core/dib.h"
#include "core/orvik32.h"
#include "core/imaging/nearest_colour.h"
#include "support/picture_builders.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <vector>

namespace {

using core::Picture;
using orvik::CErrorDef;
using namespace testpic;

struct Reduced {
    int result = 0;
    std::vector<uint8_t> indices; // w x h, tightly packed
    std::array<uint8_t, 256> red{}, green{}, blue{};
};

// Runs Conv24to8 over a picture's rows. Palette arrays start filled with 0xAB so that
// writes past `colours` show.
Reduced reduce(const Picture& pic, int colours)
{
    const auto l = *core::inspectDib(pic);
    Reduced r;
    r.red.fill(0xAB);
    r.green.fill(0xAB);
    r.blue.fill(0xAB);
    r.indices.assign(size_t(l.width) * size_t(l.height), 0xEE);
    r.result = CErrorDef{}.Conv24to8(l.pixels, int(l.stride), r.indices.data(), l.width, l.width,
                                     l.height, r.red.data(), r.green.data(), r.blue.data(), colours);
    return r;
}

// The colour of reduced pixel (x, y) counted from the top, as 0x00RRGGBB.
uint32_t reducedColour(const Reduced& r, const core::DibLayout& l, int x, int y)
{
    const uint8_t i = r.indices[size_t(l.height - 1 - y) * size_t(l.width) + size_t(x)];
    return uint32_t(r.blue[i]) | (uint32_t(r.green[i]) << 8) | (uint32_t(r.red[i]) << 16);
}

uint32_t paletteColour(int i)
{
    uint32_t h = uint32_t(i) * 2654435761u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return (h ^ (h >> 15)) & 0xFFFFFF;
}

TEST(ColourQuantiser, picturesWithFewColoursComeOutExact)
{
    for (int distinct : {1, 2, 200, 236}) {
        SCOPED_TRACE(std::to_string(distinct) + " colours");
        const Picture pic = make(53, 31, 24, {}, [&](int x, int y) {
            return paletteColour((x * 7 + y * 13) % distinct);
        });
        const Reduced r = reduce(pic, 236);
        ASSERT_EQ(r.result, 0);
        const auto l = *core::inspectDib(pic);
        for (int y = 0; y < l.height; ++y)
            for (int x = 0; x < l.width; ++x)
                ASSERT_EQ(reducedColour(r, l, x, y), colourAt(pic, x, y)) << "pixel (" << x << ", " << y << ")";
        for (size_t i = size_t(distinct); i < 236; ++i)
            ASSERT_TRUE(r.red[i] == 0 && r.green[i] == 0 && r.blue[i] == 0) << "unused entry " << i;
        for (size_t i = 236; i < 256; ++i)
            ASSERT_EQ(r.red[i], 0xAB) << "entry " << i << " lies past the palette";
    }
}

double psnr(const Picture& pic, const Reduced& r)
{
    const auto l = *core::inspectDib(pic);
    double squares = 0;
    for (int y = 0; y < l.height; ++y)
        for (int x = 0; x < l.width; ++x) {
            const uint32_t a = colourAt(pic, x, y), b = reducedColour(r, l, x, y);
            for (int shift : {0, 8, 16}) {
                const double d = double((a >> shift) & 255) - double((b >> shift) & 255);
                squares += d * d;
            }
        }
    const double mse = squares / (3.0 * l.width * l.height);
    return 10 * std::log10(255.0 * 255.0 / mse);
}

TEST(ColourQuantiser, photoLikePictureKeepsItsQualityAndUsesThePalette)
{
    const Picture pic = photoLike(240, 160, 4);
    const Reduced r = reduce(pic, 236);
    ASSERT_EQ(r.result, 0);
    std::set<uint8_t> used(r.indices.begin(), r.indices.end());
    EXPECT_LT(*used.rbegin(), 236);
    EXPECT_GE(used.size(), 200u);
    EXPECT_GE(psnr(pic, r), 30.0);
}

TEST(ColourQuantiser, aFewColoursMoreThanThePaletteAreChosenAmongExactly)
{
    // 256 grey levels: the palette must spend all its entries on greys, not on 5-bit cells.
    const Picture ramp = make(256, 40, 24, {}, [](int x, int y) { return uint32_t((x + y) % 256) * 0x010101u; });
    const Reduced r = reduce(ramp, 236);
    ASSERT_EQ(r.result, 0);
    for (size_t i = 0; i < 236; ++i)
        ASSERT_TRUE(r.red[i] == r.green[i] && r.green[i] == r.blue[i]) << "entry " << i << " is not grey";
    std::set<uint8_t> used(r.indices.begin(), r.indices.end());
    EXPECT_EQ(used.size(), 236u);
    EXPECT_GE(psnr(ramp, r), 50.0);
}

TEST(ColourQuantiser, fewerColoursStayInsideTheirRange)
{
    const Picture pic = photoLike(64, 48, 8);
    for (int colours : {1, 16, 256}) {
        SCOPED_TRACE(colours);
        const Reduced r = reduce(pic, colours);
        ASSERT_EQ(r.result, 0);
        for (uint8_t i : r.indices)
            ASSERT_LT(int(i), colours);
        for (size_t i = size_t(colours); i < 256; ++i)
            ASSERT_EQ(r.red[i], 0xAB) << "entry " << i;
    }
}

TEST(ColourQuantiser, nearestColourAgreesWithASearchOfTheWholePalette)
{
    std::vector<orvik::Rgb> palette;
    for (int i = 0; i < 236; ++i) {
        const uint32_t c = paletteColour(i) & (i % 3 ? 0xFFFFFF : 0xF0F0F0); // some duplicates
        palette.push_back({uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    }
    orvik::NearestColour nearest(palette);
    for (int n = 0; n < 50000; ++n) {
        const uint32_t c = paletteColour(n + 1000);
        const int red = int(c >> 16), green = int((c >> 8) & 255), blue = int(c & 255);
        int best = 0, bestDistance = 1 << 30;
        for (int i = 0; i < 236; ++i) {
            const int dr = palette[size_t(i)].red - red, dg = palette[size_t(i)].green - green,
                      db = palette[size_t(i)].blue - blue;
            if (dr * dr + dg * dg + db * db < bestDistance) {
                bestDistance = dr * dr + dg * dg + db * db;
                best = i;
            }
        }
        ASSERT_EQ(nearest.find(red, green, blue), best) << "colour 0x" << std::hex << c;
    }
}

TEST(ColourQuantiser, badArgumentsAreNegative)
{
    std::vector<uint8_t> src(12 * 4), dst(16);
    std::array<uint8_t, 256> r{}, g{}, b{};
    CErrorDef e;
    EXPECT_LT(e.Conv24to8(nullptr, 12, dst.data(), 4, 4, 4, r.data(), g.data(), b.data(), 236), 0);
    EXPECT_LT(e.Conv24to8(src.data(), 12, nullptr, 4, 4, 4, r.data(), g.data(), b.data(), 236), 0);
    EXPECT_LT(e.Conv24to8(src.data(), 12, dst.data(), 4, 4, 4, nullptr, g.data(), b.data(), 236), 0);
    EXPECT_LT(e.Conv24to8(src.data(), 12, dst.data(), 4, 4, 4, r.data(), g.data(), b.data(), 0), 0);
    EXPECT_LT(e.Conv24to8(src.data(), 12, dst.data(), 4, 4, 4, r.data(), g.data(), b.data(), 257), 0);
    EXPECT_LT(e.Conv24to8(src.data(), 11, dst.data(), 4, 4, 4, r.data(), g.data(), b.data(), 236), 0);
    EXPECT_LT(e.Conv24to8(src.data(), 12, dst.data(), 3, 4, 4, r.data(), g.data(), b.data(), 236), 0);
    EXPECT_LT(e.Conv24to8(src.data(), 12, dst.data(), 4, 0, 4, r.data(), g.data(), b.data(), 236), 0);
}

} // namespace
