// The view's zoom arithmetic: fit rules, stepping, limits, the zoom-rectangle factor,
// scroll snapping and the zoom box texts.
#include "cutter/view/zoom_math.h"
#include "cutter/view/zoom_table.h"

#include <gtest/gtest.h>

namespace {

using namespace cutter::zoom;

TEST(ZoomTable, CommandsAndTextsInMenuOrder)
{
    EXPECT_EQ(kTable.size(), 22u);
    EXPECT_EQ(indexOfCommand(32779), 0);
    EXPECT_EQ(indexOfCommand(32773), 6);
    EXPECT_EQ(indexOfCommand(32863), 13); // 800 % sits out of numeric order in the ids
    EXPECT_EQ(indexOfCommand(32861), 14);
    EXPECT_EQ(indexOfCommand(32871), 21);
    EXPECT_EQ(indexOfCommand(32870), -1);
    EXPECT_EQ(kTable[1].text, "画面の幅に合わせる");
    EXPECT_EQ(kTable[21].text, "1600%");
    for (int i = 3; i < kEntryCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(zoomText(i, kTable[size_t(i)].factor), kTable[size_t(i)].text);
    }
}

TEST(ZoomMath, FitFactorsLeaveTheirMargins)
{
    const Size client{820, 620};
    // A wide picture: the width decides the whole-window fit.
    EXPECT_DOUBLE_EQ(factorFor(kFitWindow, client, {1600, 600}), 800.0 / 1600);
    // A tall one: the height.
    EXPECT_DOUBLE_EQ(factorFor(kFitWindow, client, {600, 1200}), 600.0 / 1200);
    // Fit to width of a tall picture needs room for the vertical scroll bar.
    EXPECT_DOUBLE_EQ(factorFor(kFitWidth, client, {400, 1000}), 780.0 / 400);
    EXPECT_DOUBLE_EQ(factorFor(kFitWidth, client, {800, 100}), 800.0 / 800);
    EXPECT_DOUBLE_EQ(factorFor(kFitHeight, client, {1000, 300}), 580.0 / 300);
    EXPECT_DOUBLE_EQ(factorFor(kFitHeight, client, {100, 600}), 600.0 / 600);
    EXPECT_DOUBLE_EQ(factorFor(4, client, {100, 600}), 0.5);
    EXPECT_EQ(factorFor(kFitWindow, client, {0, 0}), 0.0);
}

TEST(ZoomMath, OpensAtFullSizeOnlyWithRoomToSpare)
{
    const Size client{820, 620};
    EXPECT_EQ(initialIndex(client, {799, 599}), kIndex100);
    EXPECT_EQ(initialIndex(client, {800, 599}), kFitWindow);
    EXPECT_EQ(initialIndex(client, {799, 600}), kFitWindow);
}

TEST(ZoomMath, LargeBeyondTheLimitOnEitherSide)
{
    EXPECT_FALSE(isLarge({2047, 2047}, 1.0, kLargeLimit));
    EXPECT_TRUE(isLarge({2048, 10}, 1.0, kLargeLimit));
    EXPECT_FALSE(isLarge({2048, 10}, 1.0, kLargeLimitFree));
    EXPECT_TRUE(isLarge({10, 3000}, 1.0, kLargeLimit));
    EXPECT_FALSE(isLarge({3000, 3000}, 0.5, kLargeLimit));
    EXPECT_TRUE(isLarge({200, 100}, 16.0, kLargeLimit));
}

TEST(ZoomMath, Stepping)
{
    struct Case {
        const char* what;
        int index;
        double factor;
        Step in, out;
    };
    const Case cases[] = {
        {"from fit in goes to 25 %, out keeps the fit", kFitWindow, 0.11, {3, 0.25}, {kFitWindow, 0.11}},
        {"from fit width, even a large fit", kFitWidth, 3.5, {3, 0.25}, {kFitWidth, 3.5}},
        {"at 25 % out stays", 3, 0.25, {4, 0.5}, {3, 0.25}},
        {"at 100 %", 6, 1.0, {7, 2.0}, {5, 0.75}},
        {"at 1600 % in stays", 21, 16.0, {21, 16.0}, {20, 15.0}},
        {"a free zoom between entries", kFreeZoom, 1.37, {7, 2.0}, {6, 1.0}},
        {"a free zoom below 25 %", kFreeZoom, 0.1, {3, 0.25}, {kFreeZoom, 0.1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Step in = zoomInStep(c.index, c.factor);
        const Step out = zoomOutStep(c.index, c.factor);
        EXPECT_EQ(in.index, c.in.index);
        EXPECT_DOUBLE_EQ(in.factor, c.in.factor);
        EXPECT_EQ(out.index, c.out.index);
        EXPECT_DOUBLE_EQ(out.factor, c.out.factor);
    }
}

TEST(ZoomMath, RectangleFactor)
{
    // A 10 x 10 area in a 300 x 200 window: 20, limited to 16.
    EXPECT_EQ(rectangleFactor({10, 10}, {300, 200}), 16.0);
    // 2 and more become whole numbers.
    EXPECT_EQ(rectangleFactor({100, 100}, {300, 260}), 3.0);
    EXPECT_EQ(rectangleFactor({100, 100}, {300, 240}), 2.0);
    // Below 2 two decimals.
    EXPECT_DOUBLE_EQ(rectangleFactor({300, 300}, {400, 500}), 1.33);
    EXPECT_DOUBLE_EQ(rectangleFactor({900, 900}, {400, 500}), 0.44);
}

TEST(ZoomMath, ConversionsAndSnapping)
{
    EXPECT_EQ(pictureToView(7, 0.5), 4);
    EXPECT_EQ(viewToPicture(7, 2.0), 4);
    EXPECT_EQ(viewToPicture(7, 0.0), 0);
    EXPECT_EQ(scaledLength(8000, 16.0), 128000);
    EXPECT_EQ(snapScroll(101, 1.5), 101);
    EXPECT_EQ(snapScroll(101, 4.0), 100);
    EXPECT_EQ(snapScroll(102, 4.0), 104);
    EXPECT_EQ(zoomText(kFreeZoom, 1.339), "133%");
    EXPECT_EQ(zoomText(kFitHeight, 0.3), "画面の高さに合わせる");
}

} // namespace
