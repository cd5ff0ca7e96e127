#include "core/dib.h"
#include "core/orvik32.h"
#include "core/imaging/damaged_records.h"
#include "support/picture_builders.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <sstream>

namespace {

using core::Picture;
using orvik::CDibCtrlSubs;
using namespace testpic;

using ThinOut = Picture (CDibCtrlSubs::*)(const Picture&, double);

uint32_t noise(int x, int y, uint32_t seed)
{
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ seed * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// The samples averaging works on: blue, green and red of the colour, or the 5-bit
// components of a 16-bit pixel.
std::array<int, 3> samples(const Picture& pic, int x, int y)
{
    if (core::inspectDib(pic)->bitCount == 16) {
        const uint32_t v = pixel(pic, x, y);
        return {int(v & 31), int((v >> 5) & 31), int((v >> 10) & 31)};
    }
    const uint32_t c = colourAt(pic, x, y);
    return {int(c & 255), int((c >> 8) & 255), int((c >> 16) & 255)};
}

// Slow reference: the overlap integral of target pixel (i, t) over the source, in doubles.
std::array<double, 3> areaAverage(const Picture& src, int w, int h, int i, int t)
{
    const auto l = *core::inspectDib(src);
    const double x0 = double(i) * l.width / w, x1 = double(i + 1) * l.width / w;
    const double y0 = double(t) * l.height / h, y1 = double(t + 1) * l.height / h;
    std::array<double, 3> sum{};
    for (int sy = int(std::floor(y0)); sy < int(std::ceil(y1)) && sy < l.height; ++sy)
        for (int sx = int(std::floor(x0)); sx < int(std::ceil(x1)) && sx < l.width; ++sx) {
            const double overlap = (std::min(sx + 1.0, x1) - std::max(double(sx), x0)) *
                                   (std::min(sy + 1.0, y1) - std::max(double(sy), y0));
            const auto s = samples(src, sx, sy);
            for (int c = 0; c < 3; ++c)
                sum[size_t(c)] += overlap * s[size_t(c)];
        }
    for (double& v : sum)
        v /= (x1 - x0) * (y1 - y0);
    return sum;
}

struct Variant {
    const char* name;
    ThinOut reduce;
    int sourceDepth;
    int resultDepth;
    std::vector<uint32_t> palette;
};

std::vector<uint32_t> shuffledGreys()
{
    std::vector<uint32_t> p(256);
    for (uint32_t i = 0; i < 256; ++i)
        p[i] = ((i * 7) % 256) * 0x010101u;
    return p;
}

std::vector<uint32_t> colourPalette(size_t entries)
{
    std::vector<uint32_t> p(entries);
    for (size_t i = 0; i < entries; ++i)
        p[i] = noise(int(i), 0, 99) & 0xFFFFFF;
    return p;
}

std::vector<Variant> averagingVariants()
{
    return {
        {"BmtoGrey", &CDibCtrlSubs::ThinOutBmtoGrey, 1, 8, {0x303030, 0xD0D0D0}},
        {"GreytoGrey", &CDibCtrlSubs::ThinOutGreytoGrey, 8, 8, shuffledGreys()},
        // 200 entries: indices past the palette read as black.
        {"PaltoDir", &CDibCtrlSubs::ThinOutPaltoDir, 8, 24, colourPalette(200)},
        {"DirtoDir", &CDibCtrlSubs::ThinOutDirtoDir, 16, 16, {}},
        {"ColtoCol", &CDibCtrlSubs::ThinOutColtoCol, 24, 24, {}},
        {"Simple 16-bit", &CDibCtrlSubs::ThinOutSimple, 16, 16, {}},
        {"Simple 24-bit", &CDibCtrlSubs::ThinOutSimple, 24, 24, {}},
    };
}

Picture noisePicture(const Variant& v, int w, int h, uint32_t seed)
{
    const uint32_t mask = v.sourceDepth == 1 ? 1 : v.sourceDepth == 8 ? 255
                        : v.sourceDepth == 16 ? 0xFFFF : 0xFFFFFF;
    return make(w, h, v.sourceDepth, v.palette,
                [&](int x, int y) { return noise(x, y, seed) & mask; }, 3780);
}

void expectGreyRecord(const Picture& pic)
{
    const auto l = core::inspectDib(pic);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->offBits, 1078u);
    EXPECT_EQ(l->clrUsed, 256u);
    EXPECT_EQ(core::readLe32(pic.data() + core::dib_field::biClrImportant), 256u);
    for (uint32_t i = 0; i < 256; ++i) {
        uint8_t b, g, r;
        l->paletteEntry(i, b, g, r);
        ASSERT_TRUE(b == i && g == i && r == i) << "grey entry " << i;
    }
}

TEST(ThinOut, everyAveragingVariantMatchesTheOverlapIntegral)
{
    const std::array<double, 5> ratios{0.5, 0.25, 0.3, 0.1, 0.999};
    const std::array<std::pair<int, int>, 3> sizes{{{61, 47}, {37, 101}, {13, 3}}};
    CDibCtrlSubs subs;
    for (const Variant& v : averagingVariants())
        for (auto [W, H] : sizes)
            for (double ratio : ratios) {
                std::ostringstream name;
                name << v.name << " " << W << "x" << H << " at " << ratio;
                SCOPED_TRACE(name.str());
                const Picture src = noisePicture(v, W, H, uint32_t(W + H));
                const Picture out = (subs.*v.reduce)(src, ratio);
                const auto l = core::inspectDib(out);
                ASSERT_TRUE(l);
                const int w = std::max(1, int(W * ratio)), h = std::max(1, int(H * ratio));
                ASSERT_EQ(l->width, w);
                ASSERT_EQ(l->height, h);
                ASSERT_EQ(l->bitCount, v.resultDepth);
                EXPECT_EQ(l->xPelsPerMeter, 3780);
                EXPECT_EQ(l->yPelsPerMeter, 3780);
                EXPECT_EQ(l->sizeImage, l->stride * uint32_t(h));
                if (v.resultDepth == 8)
                    expectGreyRecord(out);
                for (int t = 0; t < h; ++t)
                    for (int i = 0; i < w; ++i) {
                        const auto expected = areaAverage(src, w, h, i, t);
                        const auto got = samples(out, i, t);
                        for (int c = 0; c < 3; ++c)
                            ASSERT_NEAR(got[size_t(c)], expected[size_t(c)], 1.0)
                                << "pixel (" << i << ", " << t << ") component " << c;
                    }
            }
}

TEST(ThinOut, flatPicturesStayFlat)
{
    CDibCtrlSubs subs;
    for (const Variant& v : averagingVariants())
        for (double ratio : {0.3, 0.37, 0.9}) {
            SCOPED_TRACE(std::string(v.name) + " at " + std::to_string(ratio));
            // A level every component rounds badly at if the weights do not sum exactly.
            const uint32_t value = v.sourceDepth == 1 ? 1 : v.sourceDepth == 8 ? 101
                                 : v.sourceDepth == 16 ? (13u << 10 | 29u << 5 | 7u) : 0x7F0181;
            const Picture src = make(53, 41, v.sourceDepth, v.palette, [&](int, int) { return value; });
            const Picture out = (subs.*v.reduce)(src, ratio);
            ASSERT_TRUE(out);
            const auto expected = samples(src, 0, 0);
            const auto l = *core::inspectDib(out);
            for (int y = 0; y < l.height; ++y)
                for (int x = 0; x < l.width; ++x)
                    ASSERT_EQ(samples(out, x, y), expected) << "pixel (" << x << ", " << y << ")";
        }
}

TEST(ThinOut, sidesAreTruncatedAndAtLeastOne)
{
    struct Case {
        int w, h;
        double ratio;
        int expectedW, expectedH;
    };
    const Case cases[] = {{10, 7, 0.25, 2, 1}, {3, 3, 0.1, 1, 1}, {100, 100, 0.999, 99, 99},
                          {10, 20, 0.3, 3, 6}, {1, 1, 0.5, 1, 1}, {8000, 1, 0.001, 8, 1}};
    CDibCtrlSubs subs;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.ratio));
        const Picture out = subs.ThinOutColtoCol(make(c.w, c.h, 24), c.ratio);
        const auto l = core::inspectDib(out);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->width, c.expectedW);
        EXPECT_EQ(l->height, c.expectedH);
    }
}

TEST(ThinOut, simplePointSamplesPalettePicturesAndKeepsThePalette)
{
    CDibCtrlSubs subs;
    for (int depth : {1, 4, 8}) {
        const std::vector<uint32_t> palette = colourPalette(size_t(1) << depth);
        const Picture src = make(47, 33, depth, palette,
                                 [&](int x, int y) { return noise(x, y, 5) & ((1u << depth) - 1); }, 2835);
        for (double ratio : {0.5, 0.3, 0.999}) {
            SCOPED_TRACE("depth " + std::to_string(depth) + " at " + std::to_string(ratio));
            const Picture out = subs.ThinOutSimple(src, ratio);
            const auto l = core::inspectDib(out);
            ASSERT_TRUE(l);
            ASSERT_EQ(l->bitCount, depth);
            EXPECT_EQ(l->clrUsed, palette.size());
            EXPECT_EQ(l->xPelsPerMeter, 2835);
            ASSERT_EQ(l->offBits, 54 + 4 * palette.size());
            EXPECT_TRUE(std::equal(out.data() + 54, out.data() + l->offBits, src.data() + 54));
            for (int y = 0; y < l->height; ++y)
                for (int x = 0; x < l->width; ++x) {
                    // The centre of the target pixel, floor((x + 1/2) * W / w), in integers.
                    const int sx = int((2 * x + 1) * 47 / (2 * l->width));
                    const int sy = int((2 * y + 1) * 33 / (2 * l->height));
                    ASSERT_EQ(pixel(out, x, y), pixel(src, sx, sy)) << "pixel (" << x << ", " << y << ")";
                }
        }
    }
}

TEST(ThinOut, refusesRatiosOutsideZeroToOneAndOtherDepths)
{
    CDibCtrlSubs subs;
    const Picture colour = make(20, 20, 24);
    for (double ratio : {0.0, 1.0, -0.5, 1.5, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(ratio);
        for (const Variant& v : averagingVariants())
            EXPECT_FALSE((subs.*v.reduce)(make(20, 20, v.sourceDepth, v.palette), ratio)) << v.name;
    }
    EXPECT_FALSE(subs.ThinOutBmtoGrey(colour, 0.5));
    EXPECT_FALSE(subs.ThinOutGreytoGrey(colour, 0.5));
    EXPECT_FALSE(subs.ThinOutPaltoDir(make(20, 20, 4, colourPalette(16)), 0.5));
    EXPECT_FALSE(subs.ThinOutDirtoDir(colour, 0.5));
    EXPECT_FALSE(subs.ThinOutColtoCol(make(20, 20, 16), 0.5));
}

TEST(ThinOut, damagedRecordsGiveNull)
{
    CDibCtrlSubs subs;
    for (const auto& [name, pic] : damagedRecords()) {
        SCOPED_TRACE(name);
        for (const Variant& v : averagingVariants())
            EXPECT_FALSE((subs.*v.reduce)(pic, 0.5)) << v.name;
    }
}

} // namespace
