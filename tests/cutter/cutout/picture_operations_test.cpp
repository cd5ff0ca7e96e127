// The picture operations the cut-out and the conversion tool share: conversion to an
// output type, grey from 24 bits, placing on a canvas and the 3 x 3 filter.
#include "core/dib.h"
#include "core/dib_ctrl.h"
#include "cutter/cutout/filter3x3.h"
#include "cutter/cutout/fit_to_canvas.h"
#include "cutter/cutout/output_conversion.h"
#include "support/picture_builders.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace cuttest {
namespace {

using core::Picture;
using testpic::colourAt;
using testpic::pixel;

// Test pictures of each source depth. The 1-bit one has a black and white palette and sets index 1
// where (x + y) % 3 is 0. The 4-bit one has sixteen identical grey entries and index x % 16. The
// 8-bit one takes grey index (x * 25 + y * 3) & 255. Any other value gives the 24-bit photoLike
// picture. The 4-bit picture serves only as a depth the operations refuse.
Picture sample(int bits, int w = 9, int h = 7)
{
    switch (bits) {
    case 1: return testpic::make(w, h, 1, {0x000000, 0xFFFFFF}, [](int x, int y) { return uint32_t((x + y) % 3 == 0); });
    case 4: return testpic::make(w, h, 4, std::vector<uint32_t>(16, 0x808080), [](int x, int) { return uint32_t(x % 16); });
    case 8: return testpic::make(w, h, 8, testpic::greyPalette(), [](int x, int y) { return uint32_t(x * 25 + y * 3) & 255; });
    default: return testpic::photoLike(w, h);
    }
}

// 0x00RRGGBB of a COLORREF.
uint32_t rgbOf(core::COLORREF c)
{
    // Shifts the three channels into the 0x00RRGGBB layout that colourAt returns, so a margin
    // colour can be compared with canvas pixels. For rgb(0x11, 0x22, 0x33) it gives 0x112233.
    return uint32_t(core::redOf(c)) << 16 | uint32_t(core::greenOf(c)) << 8 | core::blueOf(c);
}

TEST(ConvertToOutputType, EveryTypeGivesItsDepthClassFromEverySourceDepth)
{
    // The expected bit depth for types 0 to 9, whatever the source depth: types 0, 3, 5 and 9 give
    // 24 bits, types 1, 4, 6 and 8 give 8 bits, and types 2 and 7 give 1 bit.
    const int depthClass[10] = {24, 8, 1, 24, 8, 24, 8, 1, 8, 24};
    core::CDibCtrl dib;
    // An 8-bit picture whose palette holds colours rather than a grey ramp, so every conversion is
    // also met with a palette that cannot pass for grey levels.
    const Picture colourPalette = testpic::make(6, 4, 8, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
                                                [](int x, int y) { return uint32_t(x + y) % 4; });
    for (const Picture& src : {sample(1), sample(8), colourPalette, sample(24)}) {
        for (int type = 0; type < 10; ++type) {
            SCOPED_TRACE("source " + std::to_string(testpic::depthOf(src)) + " bits, type " + std::to_string(type));
            const Picture out = cutter::ConvertToOutputType(dib, src, type);
            ASSERT_TRUE(out);
            EXPECT_EQ(testpic::depthOf(out), depthClass[type]);
            // Only when a type keeps the source's depth must the colours come through unchanged;
            // for other depths only the bit count is checked.
            if (depthClass[type] == testpic::depthOf(src)) {
                EXPECT_TRUE(testpic::sameColours(src, out));
            }
        }
    }
}

TEST(ConvertToOutputType, GreyTypesTakeGreyLevelsAndPaletteTypesReduceColours)
{
    core::CDibCtrl dib;
    const Picture src = testpic::photoLike(12, 8);
    for (int type : {4, 6}) {
        const Picture out = cutter::ConvertToOutputType(dib, src, type);
        // Types 4 and 6 must give an 8-bit grey picture equal to GreyFrom24's result, while types
        // 1 and 8 must give a colour palette.
        EXPECT_EQ(dib.HasColourPalette(out), 0) << type;
        EXPECT_TRUE(testpic::sameColours(cutter::GreyFrom24(src), out)) << type;
    }
    for (int type : {1, 8})
        EXPECT_EQ(dib.HasColourPalette(cutter::ConvertToOutputType(dib, src, type)), 1) << type;
}

TEST(ConvertToOutputType, ColourPaletteToTwoLevelsGoesByBrightnessNotByIndex)
{
    core::CDibCtrl dib;
    // Index 0 is white and index 1 dark blue: thresholding indices would swap them.
    const Picture src = testpic::make(4, 1, 8, {0xFFFFFF, 0x000080}, [](int x, int) { return uint32_t(x % 2); });
    // Type 2 is a 1-bit class. Pixel 0 must stay white and pixel 1 must turn black, which only a
    // test of brightness gives.
    const Picture out = cutter::ConvertToOutputType(dib, src, 2);
    ASSERT_EQ(testpic::depthOf(out), 1);
    EXPECT_EQ(colourAt(out, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(colourAt(out, 1, 0), 0x000000u);
}

TEST(ConvertToOutputType, RefusesOtherDepthsAndUnknownTypes)
{
    core::CDibCtrl dib;
    // Only 1, 8 and 24-bit sources are accepted, and types run from 0 to 9 only. An empty picture
    // also gives a null result.
    EXPECT_FALSE(cutter::ConvertToOutputType(dib, sample(4), 0));
    EXPECT_FALSE(cutter::ConvertToOutputType(dib, sample(24), 10));
    EXPECT_FALSE(cutter::ConvertToOutputType(dib, sample(24), -1));
    EXPECT_FALSE(cutter::ConvertToOutputType(dib, Picture(), 0));
}

TEST(OutputExtension, FollowsTheTypeUnlessAlphaIsKept)
{
    // Types 0 to 2 give bmp, 3 and 4 give jpg, 5 to 7 give tif, 8 gives gif and 9 gives png. With
    // alpha kept, every type gives png.
    const char* expected[10] = {"bmp", "bmp", "bmp", "jpg", "jpg", "tif", "tif", "tif", "gif", "png"};
    for (int type = 0; type < 10; ++type) {
        EXPECT_EQ(cutter::OutputExtension(type, false), expected[type]) << type;
        EXPECT_EQ(cutter::OutputExtension(type, true), "png") << type;
    }
}

TEST(GreyFrom24, WeighsTheChannelsAndWritesAGreyRamp)
{
    const Picture src = testpic::make(5, 3, 24, {}, [](int x, int y) {
        return uint32_t(x * 61 % 256) << 16 | uint32_t(y * 97 % 256) << 8 | uint32_t((x + y) * 37 % 256);
    }, 3780);
    const Picture grey = cutter::GreyFrom24(src);
    const auto l = core::inspectDib(grey);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->bitCount, 8);
    // A pixel offset of 1078 bytes is the 14-byte file header, the 40-byte info header and 256
    // four-byte palette entries.
    EXPECT_EQ(l->offBits, 1078u);
    EXPECT_EQ(l->clrUsed, 256u);
    EXPECT_EQ(core::readLe32(grey.data() + core::dib_field::biClrImportant), 256u);
    EXPECT_EQ(l->xPelsPerMeter, 3780);
    EXPECT_EQ(l->yPelsPerMeter, 3780);
    for (uint32_t i = 0; i < 256; ++i) {
        uint8_t b, g, r;
        l->paletteEntry(i, b, g, r);
        // The palette must be the identity ramp, so that a pixel's index is its grey level.
        ASSERT_TRUE(b == i && g == i && r == i) << "entry " << i;
    }
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const uint32_t c = pixel(src, x, y);
            // Integer weights of 30, 59 and 11 per hundred, truncated. For example, pure red
            // 0xFF0000 gives 30 * 255 / 100 = 76.
            const uint32_t expected = (30 * (c >> 16) + 59 * ((c >> 8) & 255) + 11 * (c & 255)) / 100;
            ASSERT_EQ(pixel(grey, x, y), expected) << "at " << x << "," << y;
        }
    // An 8-bit source is refused with a null picture.
    EXPECT_FALSE(cutter::GreyFrom24(sample(8)));
}

// The canvas by its definition: every canvas position either shows the source pixel
// that lands there or the margin value.
void expectPlaced(const Picture& src, const Picture& canvas, int W, int H, uint32_t margin, bool byColour)
{
    const auto s = core::inspectDib(src);
    const auto c = core::inspectDib(canvas);
    ASSERT_TRUE(s && c);
    ASSERT_EQ(c->width, W);
    ASSERT_EQ(c->height, H);
    ASSERT_EQ(c->bitCount, s->bitCount);
    // Where the source is larger than the canvas, it is cut around its centre. A 7-wide source on
    // a 3-wide canvas skips (7 - 3) / 2 = 2 columns on the left.
    const int cutLeft = s->width > W ? (s->width - W) / 2 : 0;
    const int cutTop = s->height > H ? (s->height - H) / 2 : 0;
    const int w = std::min(s->width, W), h = std::min(s->height, H);
    // The left margin takes the smaller half and the top offset the larger. W = 6 with w = 3 gives
    // left 1, so the spare column lands on the right. H = 5 with h = 2 gives top 2, so rows 0 and
    // 1 are margin before the picture and row 4 after it.
    const int left = (W - w) / 2;
    const int top = H - h - (H - h) / 2;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool inside = x >= left && x < left + w && y >= top && y < top + h;
            const uint32_t expected = inside ? colourAt(src, x - left + cutLeft, y - top + cutTop) : margin;
            // Margins of palette pictures are compared by raw pixel value, since their margin is
            // an index. The picture part, and every 24-bit pixel, is compared by colour.
            const uint32_t actual = byColour || inside ? colourAt(canvas, x, y) : pixel(canvas, x, y);
            ASSERT_EQ(actual, expected) << "at " << x << "," << y << (inside ? " (picture)" : " (margin)");
        }
}

TEST(FitToCanvas, PlacesCentredWithOddMarginsRightAndTopAndCutsLargerSidesAroundTheCentre)
{
    const core::COLORREF colour = core::rgb(0x11, 0x22, 0x33);
    struct Size { int w, h, W, H; };
    // The sizes cover a smaller source with even and with odd margins, a source larger on both
    // sides that is cut, and sources larger in one direction and smaller in the other.
    const Size sizes[] = {{3, 2, 6, 5}, {4, 4, 9, 8}, {7, 6, 3, 2}, {8, 3, 5, 6}, {2, 9, 7, 4}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " on " + std::to_string(s.W) + "x" + std::to_string(s.H));
        {
            SCOPED_TRACE("24 bits: the colour");
            const Picture src = testpic::photoLike(s.w, s.h);
            expectPlaced(src, cutter::FitToCanvas(src, s.W, s.H, colour), s.W, s.H, rgbOf(colour), true);
        }
        {
            SCOPED_TRACE("8-bit grey: index 255, colour not used");
            const Picture src = sample(8, s.w, s.h);
            expectPlaced(src, cutter::FitToCanvas(src, s.W, s.H, colour), s.W, s.H, 255, false);
        }
        {
            SCOPED_TRACE("1 bit: bit value 1, colour not used");
            const Picture src = testpic::make(s.w, s.h, 1, {0x000000, 0xFFFFFF}, [](int x, int y) { return uint32_t((x * y) % 2 == 0 ? 0 : 1); });
            expectPlaced(src, cutter::FitToCanvas(src, s.W, s.H, colour), s.W, s.H, 1, false);
        }
    }
}

TEST(FitToCanvas, ColourPaletteGetsTheMarginColourInEntry236)
{
    core::CDibCtrl dib;
    // Reduce24to8 gives a colour palette, which is asserted before the canvas is made.
    const Picture src = dib.Reduce24to8(testpic::photoLike(5, 4));
    ASSERT_EQ(dib.HasColourPalette(src), 1);
    const core::COLORREF colour = core::rgb(0xC0, 0x10, 0x20);
    const Picture canvas = cutter::FitToCanvas(src, 9, 6, colour);
    expectPlaced(src, canvas, 9, 6, 236, false);
    const auto c = core::inspectDib(canvas);
    const auto s = core::inspectDib(src);
    for (uint32_t i = 0; i < 256; ++i) {
        uint8_t b, g, r, sb, sg, sr;
        c->paletteEntry(i, b, g, r);
        s->paletteEntry(i, sb, sg, sr);
        const uint32_t got = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
        // Entries 0 to 235 must be the source's own, entry 236 must be the margin colour, and
        // every later entry must be zero.
        const uint32_t want = i < 236 ? (uint32_t(sr) << 16 | uint32_t(sg) << 8 | sb) : i == 236 ? 0xC01020u : 0u;
        ASSERT_EQ(got, want) << "entry " << i;
    }
}

TEST(FitToCanvas, SameSizeGivesThePictureItselfAndBadInputGivesNull)
{
    const Picture src = testpic::photoLike(4, 3);
    // A canvas of the picture's own size shares the source's block instead of making a new one. A
    // zero width gives null, and so does a 4-bit source.
    EXPECT_TRUE(cutter::FitToCanvas(src, 4, 3, 0).sharesBlockWith(src));
    EXPECT_FALSE(cutter::FitToCanvas(src, 0, 3, 0));
    EXPECT_FALSE(cutter::FitToCanvas(sample(4), 8, 8, 0));
}

TEST(FitToCanvas, KeepsTheResolution)
{
    // A 2 x 2 24-bit picture built with a resolution value, which must turn up unchanged in the
    // larger canvas's header.
    const Picture src = testpic::make(2, 2, 24, {}, {}, 5906);
    EXPECT_EQ(core::inspectDib(cutter::FitToCanvas(src, 5, 5, 0))->xPelsPerMeter, 5906);
}

// The filter as written down: weights 3.4 and -0.3 in exact decimal arithmetic.
uint8_t filteredByte(const uint8_t* above, const uint8_t* here, const uint8_t* below, int i, int step)
{
    // The centre weighs 3.4 and each of the eight neighbours -0.3. The weights add up to exactly
    // 1, so an even area keeps its value. The result is truncated toward zero and only then
    // clamped to 0..255.
    const long double sum = 3.4L * here[i] - 0.3L * (above[i - step] + above[i] + above[i + step] + here[i - step]
                                                    + here[i + step] + below[i - step] + below[i] + below[i + step]);
    // Nudge by far less than a tenth so that binary rounding of the weights cannot
    // move an exact integer across a truncation step.
    const long double exact = sum + (sum >= 0 ? 1e-9L : -1e-9L);
    return uint8_t(std::clamp(int(std::trunc(exact)), 0, 255));
}

TEST(Filter3x3, MatchesTheKernelInsideAndKeepsEdgesForBothDepths)
{
    testpic::ScriptedPrompter prompter;
    for (const Picture& src : {testpic::photoLike(11, 7, 3), sample(8, 10, 6)}) {
        const auto s = core::inspectDib(src);
        SCOPED_TRACE(std::to_string(s->bitCount) + " bits");
        const Picture out = cutter::Filter3x3(src, prompter);
        const auto o = core::inspectDib(out);
        ASSERT_TRUE(o);
        ASSERT_TRUE(std::equal(src.data(), src.data() + s->offBits, out.data())) << "headers and palette";
        // step is the number of bytes per pixel: 3 for 24 bits and 1 for 8 bits. The neighbours of
        // byte i in the same channel therefore sit at i - step and i + step.
        const int step = s->bitCount / 8;
        for (int r = 0; r < s->height; ++r)
            for (uint32_t i = 0; i < s->stride; ++i) {
                // These bytes must be copied unchanged: the first and last stored rows, the first
                // pixel's bytes, and every byte from the last pixel onward, row padding included.
                const bool edge = r == 0 || r == s->height - 1 || int(i) < step || int(i) >= (s->width - 1) * step;
                // Stored row r + 1 is passed as the row above. Since every neighbour weighs the
                // same, which row counts as above does not change the sum.
                const uint8_t expected = edge ? s->row(r)[i] : filteredByte(s->row(r + 1), s->row(r), s->row(r - 1), int(i), step);
                ASSERT_EQ(o->row(r)[i], expected) << "stored row " << r << " byte " << i;
            }
    }
    // The filter must show the user no message for these inputs.
    EXPECT_TRUE(prompter.shown().empty());
}

TEST(Filter3x3, FlatAreasStayFlat)
{
    testpic::ScriptedPrompter prompter;
    for (uint32_t level : {3u, 7u, 100u, 201u}) {
        // Every pixel has the same grey level, so the centre must keep it exactly. This includes
        // small levels, where truncation of an inexact sum would lose one.
        const Picture src = testpic::make(5, 5, 8, testpic::greyPalette(), [&](int, int) { return level; });
        EXPECT_EQ(pixel(cutter::Filter3x3(src, prompter), 2, 2), level);
    }
}

TEST(Filter3x3, RefusesOtherDepths)
{
    testpic::ScriptedPrompter prompter;
    // 1-bit and 4-bit pictures give a null result.
    EXPECT_FALSE(cutter::Filter3x3(sample(1), prompter));
    EXPECT_FALSE(cutter::Filter3x3(sample(4), prompter));
}

} // namespace
} // namespace cuttest
