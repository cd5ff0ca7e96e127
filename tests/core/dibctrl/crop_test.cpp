#include "core/dib_ctrl.h"
#include "ctrl_fixture.h"
#include "support/picture_builders.h"

#include <gtest/gtest.h>

#include <climits>

using core::CropRect;
using core::Picture;
using namespace dibctrl_test;

namespace {

constexpr int32_t kPels = 2835;

std::vector<uint32_t> sevenColours()
{
    return {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x808000, 0x123456, 0xFFFFFF};
}

// 21 x 6 (odd width, rows of several bytes) with a pattern that differs at every pixel.
Picture patterned(int bits)
{
    auto value = [bits](int x, int y) -> uint32_t {
        switch (bits) {
        case 1: return uint32_t((x * 7 + y * 3) % 5 < 2);
        case 8: return uint32_t((x * 3 + y * 5) % 7);
        case 16: return uint32_t((x * 1013 + y * 77) & 0x7FFF);
        default: return uint32_t((x * 0x10307 + y * 0x3F1D) & 0xFFFFFF);
        }
    };
    std::vector<uint32_t> palette;
    if (bits == 1)
        palette = {0x204060, 0xE0C0A0};
    else if (bits == 8)
        palette = sevenColours();
    return testpic::make(21, 6, bits, palette, value, kPels);
}

TEST(CropPicture, CopiesThePartOfTheRectangleInsideThePicture)
{
    struct Case { CropRect rect; int left, top, width, height; };
    const Case cases[] = {
        {{3, 1, 13, 4}, 3, 1, 10, 3},
        {{-5, -2, 7, 100}, 0, 0, 7, 6},
        {{9, 2, 40, 6}, 9, 2, 12, 4},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0, 0, 21, 6},
        {{20, 5, 21, 6}, 20, 5, 1, 1},
    };
    for (int bits : {1, 8, 16, 24}) {
        const Picture src = patterned(bits);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << bits << "-bit, rectangle " << c.rect.left << ","
                                            << c.rect.top << "-" << c.rect.right << "," << c.rect.bottom);
            core::CDibCtrl ctrl;
            const Picture out = ctrl.CropPicture(c.rect, src);
            const auto l = core::inspectDib(out);
            ASSERT_TRUE(l);
            ASSERT_EQ(l->width, c.width);
            ASSERT_EQ(l->height, c.height);
            EXPECT_EQ(l->bitCount, bits);
            EXPECT_EQ(out.size(), field32(out, 2));
            EXPECT_EQ(l->sizeImage, l->stride * uint32_t(c.height));
            EXPECT_EQ(l->xPelsPerMeter, kPels);
            EXPECT_EQ(l->yPelsPerMeter, kPels);
            const uint32_t entries = bits == 1 ? 2 : bits == 8 ? 7 : 0;
            EXPECT_EQ(l->offBits, 54 + 4 * entries);
            EXPECT_EQ(l->clrUsed, entries);
            EXPECT_EQ(field32(out, 50), 0u);
            for (uint32_t i = 0; i < entries; ++i)
                EXPECT_EQ(paletteColour(out, i), paletteColour(src, i)) << "entry " << i;
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    ASSERT_EQ(testpic::pixel(out, x, y), testpic::pixel(src, c.left + x, c.top + y))
                        << "at (" << x << ", " << y << ")";
        }
    }
}

TEST(CropPicture, OneBitLeftEdgeStartsInsideTheFirstByte)
{
    Picture src = testpic::make(16, 1, 1, {0xFF0000, 0x0000FF});
    src.mutableData()[62] = 0xB4; // 1011 0100
    src.mutableData()[63] = 0xCA; // 1100 1010
    core::CDibCtrl ctrl;
    const Picture out = ctrl.CropPicture({3, 0, 11, 1}, src);
    ASSERT_TRUE(out);
    // Bits 3..7 of the first byte (1 0 1 0 0), then bits 0..2 of the second (1 1 0).
    EXPECT_EQ(out.data()[62], 0xA6);
    EXPECT_EQ(paletteColour(out, 0), 0xFF0000u);
    EXPECT_EQ(paletteColour(out, 1), 0x0000FFu);
}

TEST(CropPicture, EightBitPaletteIsWhatLiesBeforeTheRowsRoundedToWholeEntries)
{
    // Four entries declared, but the rows begin two bytes early: 14 palette bytes, so
    // three whole entries.
    Picture src = testpic::make(5, 2, 8, sevenColours(), [](int x, int y) { return uint32_t(x + y) % 3; });
    poke32(src, 10, 54 + 14);
    ASSERT_TRUE(core::inspectDib(src));
    core::CDibCtrl ctrl;
    const Picture out = ctrl.CropPicture({1, 0, 5, 2}, src);
    ASSERT_TRUE(out);
    EXPECT_EQ(field32(out, 10), 66u);
    EXPECT_EQ(field32(out, 46), 3u);
    EXPECT_EQ(paletteColour(out, 2), 0x00FF00u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(testpic::pixel(out, x, y), testpic::pixel(src, x + 1, y)) << x << ", " << y;
}

TEST(CropPicture, RefusesOtherDepthsAndRectanglesOutsideThePicture)
{
    core::CDibCtrl ctrl;
    EXPECT_FALSE(ctrl.CropPicture({0, 0, 2, 2}, testpic::make(4, 4, 4, {0, 0xFFFFFF})));
    EXPECT_FALSE(ctrl.CropPicture({0, 0, 2, 2}, testpic::make(4, 4, 32)));
    const Picture src = patterned(24);
    for (const CropRect r : {CropRect{21, 0, 30, 6}, {0, 6, 21, 9}, {0, 0, 0, 6}, {5, 2, 3, 4},
                             {-10, -10, -1, -1}, {INT_MAX, 0, INT_MAX, 1}, {0, INT_MIN, 5, INT_MIN}}) {
        SCOPED_TRACE(testing::Message() << r.left << "," << r.top << "-" << r.right << "," << r.bottom);
        EXPECT_FALSE(ctrl.CropPicture(r, src));
    }
}

} // namespace
