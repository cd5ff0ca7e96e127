// Thumbnail cells: fitting, centring, sharpening, the shortcut mark and icon cells.

#include "browser/catalog/cell_maker.h"
#include "core/dib.h"
#include "support/picture_builders.h"

#include <gtest/gtest.h>

namespace {

using namespace browser;
using testpic::pixel;

// Maps the mark's pattern letters to colours: 'K' to near-black, 'G' to grey, anything else to
// white.
uint32_t badgeColour(char c) { return c == 'K' ? 0x010101 : c == 'G' ? 0x818181 : 0xFFFFFF; }

TEST(CellMaker, ExactCellSizeIsCopiedUnscaledAndStillSharpened)
{
    core::CDibCtrl dib;
    const core::Picture photo = testpic::photoLike(96, 96);
    const core::Picture cell = MakeCell(dib, photo, 96, false);
    ASSERT_TRUE(cell);
    const core::Picture expected = dib.SharpenPicture(photo, 60);
    EXPECT_TRUE(testpic::sameColours(expected, cell));
    EXPECT_FALSE(testpic::sameColours(photo, cell)); // sharpening changed it

    // A 1-bit picture of that size shows its content in black and white.
    const core::Picture bits = testpic::make(96, 96, 1, {0x000000, 0xFFFFFF},
                                             [](int x, int) { return uint32_t(x < 48); });
    // The pattern returns palette index 1 (white) for x below 48, so the left half is white and
    // the right half black.
    const core::Picture bitCell = MakeCell(dib, bits, 96, false);
    ASSERT_TRUE(bitCell);
    EXPECT_EQ(pixel(bitCell, 10, 50), 0xFFFFFFu);
    EXPECT_EQ(pixel(bitCell, 80, 50), 0x000000u);
}

TEST(CellMaker, PicturesAreFittedAndCentredOnWhite)
{
    core::CDibCtrl dib;
    // 200 x 101: fitted to 96 x 48 (truncated); margins of 24 below, 24 above.
    const core::Picture wide = testpic::make(200, 101, 24, {}, [](int, int) { return 0x000000u; });
    // Scaling 200 x 101 by 96/200 gives a height of 48.48, truncated to 48; (96 - 48) / 2 = 24
    // rows of white lie on each side, so rows 24 to 71 are black.
    const core::Picture cell = MakeCell(dib, wide, 96, false);
    ASSERT_TRUE(cell);
    const auto layout = core::inspectDib(cell);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->width, 96);
    EXPECT_EQ(layout->height, 96);
    EXPECT_EQ(layout->bitCount, 24);
    // The cell carries no resolution.
    EXPECT_EQ(layout->xPelsPerMeter, 0);
    EXPECT_EQ(pixel(cell, 50, 23), 0xFFFFFFu);
    EXPECT_EQ(pixel(cell, 50, 24), 0x000000u);
    EXPECT_EQ(pixel(cell, 50, 71), 0x000000u);
    EXPECT_EQ(pixel(cell, 50, 72), 0xFFFFFFu);

    // An odd margin leaves the extra pixel at the top: 4 x 1 fitted into 10 is 10 x 2
    // (truncated), placed (10 - 2) / 2 = 4 rows above the bottom; 3 x 1 into 10 is 9 x 3
    // with the extra column on the right.
    const core::Picture bar = testpic::make(4, 1, 24, {}, [](int, int) { return 0x000000u; });
    const core::Picture barCell = MakeCell(dib, bar, 10, false);
    ASSERT_TRUE(barCell);
    // In pixel's coordinates y counts up from the bottom, so rows 4 and 5 hold the bar.
    EXPECT_EQ(pixel(barCell, 4, 3), 0xFFFFFFu);
    EXPECT_NE(pixel(barCell, 4, 4), 0xFFFFFFu);
    EXPECT_NE(pixel(barCell, 4, 5), 0xFFFFFFu);
    EXPECT_EQ(pixel(barCell, 4, 6), 0xFFFFFFu);
    const core::Picture tall = testpic::make(1, 3, 24, {}, [](int, int) { return 0x000000u; });
    // The width is 10/3, truncated to 3; the left margin is (10 - 3) / 2 = 3, so columns 3 to 5
    // hold the picture and 4 white columns follow on the right.
    const core::Picture tallCell = MakeCell(dib, tall, 10, false);
    ASSERT_TRUE(tallCell);
    EXPECT_EQ(pixel(tallCell, 2, 5), 0xFFFFFFu);
    EXPECT_NE(pixel(tallCell, 3, 5), 0xFFFFFFu);
    EXPECT_NE(pixel(tallCell, 5, 5), 0xFFFFFFu);
    EXPECT_EQ(pixel(tallCell, 6, 5), 0xFFFFFFu);
}

TEST(CellMaker, ShortcutMarkInBothCells)
{
    core::CDibCtrl dib;
    const core::Picture photo = testpic::photoLike(300, 200);
    const auto cells = MakeCells(dib, photo, true);
    ASSERT_TRUE(cells);
    // Both the 96 and the 48 cell carry the mark at the same size, in the left columns of the top
    // kBadgeSide rows. BADGE row y is compared with cell row side - kBadgeSide + y.
    for (const core::Picture* cell : {&cells->large, &cells->small}) {
        const int side = core::inspectDib(*cell)->width;
        SCOPED_TRACE(side);
        for (int y = 0; y < kBadgeSide; ++y)
            for (int x = 0; x < kBadgeSide; ++x)
                ASSERT_EQ(pixel(*cell, x, side - kBadgeSide + y), badgeColour(BADGE[size_t(y)][x]))
                    << "mark pixel " << x << "," << y;
    }
    const auto plain = MakeCells(dib, photo, false);
    ASSERT_TRUE(plain);
    // 300 x 200 fits as 96 x 64 with 16 white rows above and below, so without the mark the
    // top-left pixel stays white.
    EXPECT_EQ(pixel(plain->large, 0, 95), 0xFFFFFFu); // margin below the picture
}

TEST(CellMaker, IconCellsPlaceTheIconAndDoubleIt)
{
    // Every pixel gets a distinct colour, so a misplaced copy would not match.
    const core::Picture icon = testpic::make(32, 32, 24, {}, [](int x, int y) { return uint32_t(x * 8 + y * 0x800); });
    const CellPair cells = MakeIconCells(icon);
    ASSERT_TRUE(cells.large && cells.small);
    // The 32 x 32 icon sits centred in the 48 cell, offset by (48 - 32) / 2 = 8, so (8, 8) holds
    // icon (0, 0) and column 40 is the first white one after it.
    EXPECT_EQ(pixel(cells.small, 7, 7), 0xFFFFFFu);
    EXPECT_EQ(pixel(cells.small, 8, 8), pixel(icon, 0, 0));
    EXPECT_EQ(pixel(cells.small, 39, 20), pixel(icon, 31, 12));
    EXPECT_EQ(pixel(cells.small, 40, 20), 0xFFFFFFu);
    // The large cell is the small one doubled: each large pixel equals the small pixel at half its
    // coordinates.
    for (int y = 0; y < 96; y += 5)
        for (int x = 0; x < 96; x += 3)
            ASSERT_EQ(pixel(cells.large, x, y), pixel(cells.small, x / 2, y / 2));
}

} // namespace
