#include "core/dib_ctrl.h"
#include "core/dibctrl/colour_reduction.h"
#include "ctrl_fixture.h"
#include "support/picture_builders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using core::Picture;
using namespace dibctrl_test;

namespace {

constexpr int32_t kPels = 3937;

std::vector<uint32_t> sixteenColours()
{
    std::vector<uint32_t> p;
    for (uint32_t i = 0; i < 16; ++i)
        p.push_back((i * 0x1F2D3Bu) & 0xFFFFFF);
    return p;
}

std::vector<uint32_t> colourRamp()
{
    std::vector<uint32_t> p;
    for (uint32_t i = 0; i < 256; ++i)
        p.push_back(i | ((255 - i) << 8) | (((i * 7) & 255) << 16));
    return p;
}

// A 7 x 3 picture of the given depth whose pixels differ across the row.
Picture sample(int bits)
{
    switch (bits) {
    case 1: return testpic::make(7, 3, 1, {0x102030, 0xF0E0D0}, [](int x, int y) { return uint32_t(x + y) % 2; }, kPels);
    case 4: return testpic::make(7, 3, 4, sixteenColours(), [](int x, int y) { return uint32_t(x * 3 + y) % 16; }, kPels);
    case 8: return testpic::make(7, 3, 8, colourRamp(), [](int x, int y) { return uint32_t(x * 37 + y * 11) % 256; }, kPels);
    case 16: return testpic::make(7, 3, 16, {}, [](int x, int y) { return uint32_t(x * 4683 + y * 1111) & 0x7FFF; }, kPels);
    default: return testpic::make(7, 3, 24, {}, [](int x, int y) { return uint32_t(x * 0x231F07 + y * 0x0A0B0C) & 0xFFFFFF; }, kPels);
    }
}

using Op = std::function<Picture(core::CDibCtrl&, const Picture&)>;

TEST(DepthConversions, HeadersOfTheNewPictures)
{
    struct Case {
        const char* name;
        int sourceBits;
        Op op;
        int bits;
        uint32_t offBits, clrUsed, clrImportant;
    };
    const Case cases[] = {
        {"Conv1to8Grey", 1, [](auto& c, auto& p) { return c.Conv1to8Grey(p); }, 8, 1078, 256, 256},
        {"Conv4to8", 4, [](auto& c, auto& p) { return c.Conv4to8(p); }, 8, 118, 16, 16},
        {"Conv1to24", 1, [](auto& c, auto& p) { return c.Conv1to24(p); }, 24, 54, 0, 0},
        {"Conv4to24", 4, [](auto& c, auto& p) { return c.Conv4to24(p); }, 24, 54, 0, 0},
        {"Conv8to24", 8, [](auto& c, auto& p) { return c.Conv8to24(p); }, 24, 54, 0, 0},
        {"Conv16to24", 16, [](auto& c, auto& p) { return c.Conv16to24(p); }, 24, 54, 0, 0},
        {"Threshold24to1", 24, [](auto& c, auto& p) { return c.Threshold24to1(p, 128); }, 1, 62, 2, 2},
        {"Threshold8to1", 8, [](auto& c, auto& p) { return c.Threshold8to1(p, 128); }, 1, 62, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::CDibCtrl ctrl;
        const Picture src = sample(c.sourceBits);
        const Picture out = c.op(ctrl, src);
        const auto l = core::inspectDib(out);
        ASSERT_TRUE(l);
        EXPECT_EQ(field16(out, 0), 0x4D42);
        EXPECT_EQ(l->width, 7);
        EXPECT_EQ(l->height, 3);
        EXPECT_EQ(l->bitCount, c.bits);
        EXPECT_EQ(l->offBits, c.offBits);
        EXPECT_EQ(l->clrUsed, c.clrUsed);
        EXPECT_EQ(field32(out, 50), c.clrImportant);
        EXPECT_EQ(l->sizeImage, 3 * l->stride);
        EXPECT_EQ(field32(out, 2), l->offBits + l->sizeImage);
        EXPECT_EQ(out.size(), field32(out, 2));
        EXPECT_EQ(field32(out, 6), 0u);
        EXPECT_EQ(l->xPelsPerMeter, kPels);
        EXPECT_EQ(l->yPelsPerMeter, kPels);
        // Each operation works on one depth only.
        const Picture wrong = sample(c.sourceBits == 24 ? 8 : 24);
        EXPECT_FALSE(c.op(ctrl, wrong));
    }
}

TEST(DepthConversions, ColoursArePreservedByTheConversionsTo24AndTo8)
{
    core::CDibCtrl ctrl;
    for (int bits : {1, 4, 8, 16}) {
        SCOPED_TRACE(testing::Message() << bits << "-bit source");
        const Picture src = sample(bits);
        const Picture out = bits == 1 ? ctrl.Conv1to24(src) : bits == 4 ? ctrl.Conv4to24(src)
                          : bits == 8 ? ctrl.Conv8to24(src) : ctrl.Conv16to24(src);
        EXPECT_TRUE(testpic::sameColours(src, out));
    }
    EXPECT_TRUE(testpic::sameColours(sample(4), ctrl.Conv4to8(sample(4))));
}

TEST(DepthConversions, SixteenBitChannelsAreShiftedWithoutFillingTheLowBits)
{
    // red 31, green 1, blue 16
    const Picture src = testpic::make(1, 1, 16, {}, [](int, int) { return (31u << 10) | (1u << 5) | 16u; });
    core::CDibCtrl ctrl;
    const Picture out = ctrl.Conv16to24(src);
    ASSERT_TRUE(out);
    EXPECT_EQ(testpic::pixel(out, 0, 0), 0xF80880u);
}

TEST(DepthConversions, OneBitToGreyKeepsLightAndDarkSidesInBothPaletteOrientations)
{
    struct Case { const char* name; std::vector<uint32_t> palette; uint32_t entry0, entry255; };
    const Case cases[] = {
        {"black then white", {0x000000, 0xFFFFFF}, 0x000000, 0xFFFFFF},
        {"white then black", {0xFFFFFF, 0x000000}, 0xFFFFFF, 0x000000},
        {"equal greens count as falling", {0x00FF00, 0x00FF00}, 0xFFFFFF, 0x000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture src = testpic::make(9, 2, 1, c.palette, [](int x, int y) { return uint32_t(x * y + x) % 2; });
        core::CDibCtrl ctrl;
        const Picture out = ctrl.Conv1to8Grey(src);
        ASSERT_TRUE(out);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 9; ++x)
                ASSERT_EQ(testpic::pixel(out, x, y), testpic::pixel(src, x, y) ? 255u : 0u) << x << ", " << y;
        EXPECT_EQ(paletteColour(out, 0), c.entry0);
        EXPECT_EQ(paletteColour(out, 255), c.entry255);
        EXPECT_EQ(paletteColour(out, 100), c.entry0 ? 0x9B9B9Bu : 0x646464u);
    }
}

TEST(DepthConversions, FourBitOddWidthTakesTheLastPixelFromTheHighNibble)
{
    Picture src = testpic::make(5, 1, 4, sixteenColours());
    uint8_t* row = src.mutableData() + 118;
    row[0] = 0x12;
    row[1] = 0x34;
    row[2] = 0x5F; // the low nibble lies past the row's five pixels
    core::CDibCtrl ctrl;
    const Picture out = ctrl.Conv4to8(src);
    ASSERT_TRUE(out);
    const uint8_t* outRow = out.data() + 118;
    EXPECT_EQ(std::vector<uint8_t>(outRow, outRow + 5), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(paletteColour(out, i), sixteenColours()[i]) << "entry " << i;
}

TEST(DepthConversions, FourBitPaletteLengthsOtherThanSixteen)
{
    core::CDibCtrl ctrl;
    // Two entries only: the new record still holds 16, the missing ones black as they
    // read in the source.
    const Picture shortSrc = testpic::make(4, 1, 4, {0xFF0000, 0x00FF00}, [](int x, int) { return uint32_t(x * 5); });
    const Picture fromShort = ctrl.Conv4to8(shortSrc);
    ASSERT_TRUE(fromShort);
    EXPECT_EQ(field32(fromShort, 10), 118u);
    EXPECT_EQ(paletteColour(fromShort, 1), 0x00FF00u);
    EXPECT_EQ(paletteColour(fromShort, 15), 0u);
    EXPECT_TRUE(testpic::sameColours(shortSrc, fromShort));
    // A longer palette is copied as it stands, with the source's bfOffBits.
    const Picture longSrc = testpic::make(4, 1, 4, colourRamp(), [](int x, int) { return uint32_t(x * 5); });
    const Picture fromLong = ctrl.Conv4to8(longSrc);
    ASSERT_TRUE(fromLong);
    EXPECT_EQ(field32(fromLong, 10), 1078u);
    EXPECT_EQ(field32(fromLong, 46), 16u);
    EXPECT_EQ(paletteColour(fromLong, 200), colourRamp()[200]);
    EXPECT_TRUE(testpic::sameColours(longSrc, fromLong));
}

TEST(DepthConversions, IndicesPastTheRealPaletteBecomeBlack)
{
    const Picture src = testpic::make(3, 1, 8, {0xFFFFFF, 0xFF0000}, [](int x, int) { return uint32_t(x * 100); });
    core::CDibCtrl ctrl;
    const Picture out = ctrl.Conv8to24(src);
    ASSERT_TRUE(out);
    EXPECT_EQ(testpic::pixel(out, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(testpic::pixel(out, 1, 0), 0u);
    EXPECT_EQ(testpic::pixel(out, 2, 0), 0u);
}

TEST(DepthConversions, Thresholds)
{
    core::CDibCtrl ctrl;
    struct Case { uint32_t colour; int threshold; uint32_t from24, from8; };
    const Case cases[] = {
        {0x0000FF, 0, 1, 0},   // pure blue: only the 24-bit threshold looks at blue
        {0x000000, 0, 0, 0},
        {0x010000, 0, 1, 1},   // red decides in both
        {0x000100, 0, 1, 1},   // so does green
        {0x808080, 128, 0, 0}, // "greater than", not "at least"
        {0x818181, 128, 1, 1},
        {0xFFFFFF, 255, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "colour 0x" << c.colour << std::dec << ", threshold " << c.threshold);
        const Picture full = testpic::make(1, 1, 24, {}, [&](int, int) { return c.colour; });
        const Picture pal = testpic::make(1, 1, 8, {0x123456, c.colour}, [](int, int) { return 1u; });
        const Picture a = ctrl.Threshold24to1(full, c.threshold);
        const Picture b = ctrl.Threshold8to1(pal, c.threshold);
        ASSERT_TRUE(a);
        ASSERT_TRUE(b);
        EXPECT_EQ(testpic::pixel(a, 0, 0), c.from24);
        EXPECT_EQ(testpic::pixel(b, 0, 0), c.from8);
        for (const Picture* p : {&a, &b}) {
            EXPECT_EQ(paletteColour(*p, 0), 0u);
            EXPECT_EQ(paletteColour(*p, 1), 0xFFFFFFu);
        }
    }
}

TEST(DepthConversions, ColourPalette)
{
    core::CDibCtrl ctrl;
    struct Case { const char* name; std::vector<uint32_t> palette; uint32_t clrUsed; int bits; int expected; };
    std::vector<uint32_t> greyThenColour = testpic::greyPalette();
    greyThenColour[200] = 0x0A0B0A;
    const Case cases[] = {
        {"grey ramp", testpic::greyPalette(), 256, 8, 0},
        {"one coloured entry", greyThenColour, 256, 8, 1},
        {"biClrUsed 0 stands for 256", greyThenColour, 0, 8, 1},
        {"colour past biClrUsed is not looked at", greyThenColour, 200, 8, 0},
        {"biClrUsed past the real palette", {0x000000, 0x808080}, 4000, 8, 0},
        {"not 8-bit", {0xFF0000, 0x00FF00}, 2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture pic = testpic::make(2, 2, c.bits, c.palette);
        poke32(pic, 46, c.clrUsed);
        EXPECT_EQ(ctrl.HasColourPalette(pic), c.expected);
    }
}

TEST(ColourReduction, HeaderAndPaletteOfTheReducedPicture)
{
    core::CDibCtrl ctrl;
    const Picture src = testpic::photoLike(40, 30);
    Picture withPels = src;
    poke32(withPels, 38, 1234);
    poke32(withPels, 42, 5678);
    const Picture out = ctrl.Reduce24to8(withPels);
    const auto l = core::inspectDib(out);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->bitCount, 8);
    EXPECT_EQ(l->offBits, 998u);
    EXPECT_EQ(l->clrUsed, 236u);
    EXPECT_EQ(field32(out, 50), 0u);
    EXPECT_EQ(l->sizeImage, 30u * 40u);
    EXPECT_EQ(l->xPelsPerMeter, 1234);
    EXPECT_EQ(l->yPelsPerMeter, 5678);

    // The palette the library chose is the one the pixels are drawn from: every pixel
    // lands near its source colour.
    uint64_t error = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const uint32_t a = testpic::colourAt(src, x, y), b = testpic::colourAt(out, x, y);
            for (int shift : {0, 8, 16})
                error += uint64_t(std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
        }
    EXPECT_LT(error / (40 * 30 * 3), 12u);

    EXPECT_FALSE(ctrl.Reduce24to8(sample(8)));
}

TEST(ColourReduction, AFlatPictureKeepsItsColour)
{
    const Picture src = testpic::make(9, 5, 24, {}, [](int, int) { return 0x3366CCu; });
    core::CDibCtrl ctrl;
    const Picture out = ctrl.Reduce24to8(src);
    ASSERT_TRUE(out);
    EXPECT_TRUE(testpic::sameColours(src, out));
}

TEST(ColourReduction, PaletteComesFromTheReducersArraysAndItsFailureGivesNull)
{
    const Picture src = testpic::photoLike(13, 5);
    int calls = 0;
    const Picture out = core::reduce24to8With(src, [&](const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h,
                                                       uint8_t* r, uint8_t* g, uint8_t* b, int colours) {
        ++calls;
        EXPECT_EQ(s, core::inspectDib(src)->pixels);
        EXPECT_EQ(ss, 40);
        EXPECT_EQ(ds, 16);
        EXPECT_EQ(w, 13);
        EXPECT_EQ(h, 5);
        EXPECT_EQ(colours, 236);
        for (int i = 0; i < colours; ++i) {
            r[i] = uint8_t(i);
            g[i] = uint8_t(i + 1);
            b[i] = uint8_t(i + 2);
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                d[y * ds + x] = uint8_t(x * 10 + y);
        return 0;
    });
    ASSERT_TRUE(out);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(paletteColour(out, 0), 0x000102u);
    EXPECT_EQ(paletteColour(out, 235), 0xEBECEDu);
    EXPECT_EQ(testpic::pixel(out, 12, 4), 120u); // top row is stored last: y 4 is stored row 0
    EXPECT_EQ(testpic::pixel(out, 3, 0), 34u);

    const Picture failed = core::reduce24to8With(src, [](const uint8_t*, int, uint8_t*, int, int, int,
                                                         uint8_t*, uint8_t*, uint8_t*, int) { return -1; });
    EXPECT_FALSE(failed);
}

} // namespace
