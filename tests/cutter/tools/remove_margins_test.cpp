// Margin removal: the content box, the three modes, the margin added back and the
// pictures it cannot trim.
#include "core/dib.h"
#include "core/dib_ctrl.h"
#include "cutter/tools/conversion/remove_margins.h"
#include "support/picture_builders.h"

#include <gtest/gtest.h>

namespace cuttest {
namespace {

using testpic::colourAt;

constexpr uint32_t kWhite = 0xFFFFFF, kInk = 0x204080;

// A white picture with a content block of ink at (left, top), w x h.
core::Picture framed(int width, int height, int left, int top, int w, int h)
{
    return testpic::make(width, height, 24, {}, [=](int x, int y) {
        return x >= left && x < left + w && y >= top && y < top + h ? kInk : kWhite;
    });
}

struct MarginCase {
    const char* name;
    int mode, amount;
    int contentW, contentH;
    int expectW, expectH;
    int inkLeft, inkTop;  // where the content lands in the result
};

TEST(RemoveMargins, ModesCutToTheContentAndAddTheMarginBack)
{
    const MarginCase cases[] = {
        // A white border of 10 dots and no margin: the whole content, last row and column included.
        {"all sides, n 0", cutter::kMarginsAllSides, 0, 30, 20, 30, 20, 0, 0},
        {"all sides, n 5", cutter::kMarginsAllSides, 5, 30, 20, 40, 30, 5, 5},
        {"sides only keeps the height", cutter::kMarginsSides, 5, 30, 20, 40, 40, 5, 10},
        {"square, wide content", cutter::kMarginsSquare, 5, 100, 40, 110, 110, 5, 35},
        {"square, tall content", cutter::kMarginsSquare, 5, 40, 100, 110, 110, 35, 5},
        {"square, odd difference is a dot short", cutter::kMarginsSquare, 0, 31, 20, 31, 30, 0, 5},
    };
    for (const MarginCase& c : cases) {
        SCOPED_TRACE(c.name);
        core::CDibCtrl dib;
        const core::Picture pic = framed(c.contentW + 20, c.contentH + 20, 10, 10, c.contentW, c.contentH);
        const core::Picture out = cutter::RemoveMargins(dib, pic, c.mode, c.amount);
        const auto layout = core::inspectDib(out);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->width, c.expectW);
        EXPECT_EQ(layout->height, c.expectH);
        EXPECT_EQ(colourAt(out, c.inkLeft, c.inkTop), kInk);
        EXPECT_EQ(colourAt(out, c.inkLeft + c.contentW - 1, c.inkTop + c.contentH - 1), kInk);
        if (c.inkLeft > 0)
            EXPECT_EQ(colourAt(out, c.inkLeft - 1, c.inkTop), kWhite);
        if (c.inkTop > 0)
            EXPECT_EQ(colourAt(out, c.inkLeft, c.inkTop - 1), kWhite);
    }
}

TEST(RemoveMargins, AddedMarginTakesTheReferenceColourAndAGreyPaletteRecord)
{
    // The bottom-left pixel is the reference; the near test allows 20 per channel.
    const core::Picture pic = testpic::make(40, 30, 24, {}, [](int x, int y) -> uint32_t {
        if (x >= 10 && x < 20 && y >= 10 && y < 15)
            return kInk;
        return (x + y) % 2 ? 0x10A0F0 : 0x1EB4FF;  // within 20 of each other
    });
    core::CDibCtrl dib;
    const core::Picture out = cutter::RemoveMargins(dib, pic, cutter::kMarginsAllSides, 3);
    const auto layout = core::inspectDib(out);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->width, 16);
    EXPECT_EQ(layout->height, 11);
    EXPECT_EQ(layout->offBits, 1078u);
    EXPECT_EQ(layout->clrUsed, 256u);
    EXPECT_EQ(colourAt(out, 0, 0), colourAt(pic, 0, 29));
}

TEST(RemoveMargins, PicturesWithoutAContentBoxOrOfOtherDepths)
{
    core::CDibCtrl dib;
    // Every pixel near the reference: nothing is trimmed.
    const core::Picture plain = testpic::make(12, 9, 24, {}, [](int, int) { return 0x808080u; });
    const core::Picture same = cutter::RemoveMargins(dib, plain, cutter::kMarginsAllSides, 4);
    EXPECT_TRUE(same.sharesBlockWith(plain));

    // Two levels are trimmed as 8-bit grey.
    const core::Picture bits = testpic::make(20, 20, 1, {0x000000, 0xFFFFFF}, [](int x, int y) {
        return uint32_t(x >= 5 && x < 9 && y >= 6 && y < 8 ? 0 : 1);
    });
    const core::Picture grey = cutter::RemoveMargins(dib, bits, cutter::kMarginsAllSides, 0);
    const auto layout = core::inspectDib(grey);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->bitCount, 8);
    EXPECT_EQ(layout->width, 4);
    EXPECT_EQ(layout->height, 2);

    // 16-bit pictures are made 24-bit first.
    const core::Picture wide = testpic::make(10, 10, 16, {}, [](int x, int) { return uint32_t(x == 4 ? 0x7C00 : 0); });
    const auto turned = core::inspectDib(cutter::RemoveMargins(dib, wide, cutter::kMarginsSides, 0));
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->bitCount, 24);
    EXPECT_EQ(turned->width, 1);
    EXPECT_EQ(turned->height, 10);
}

} // namespace
} // namespace cuttest
