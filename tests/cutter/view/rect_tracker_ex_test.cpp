// The group tracker's drag geometry: handles, the limit to the picture area, the minimum
// size and the aspect lock along the diagonals.
#include "cutter/view/frame_editing/rect_tracker_ex.h"

#include <gtest/gtest.h>

#include <ostream>

namespace cutter {
void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
} // namespace cutter

namespace {

using cutter::CRectTrackerEx;
using cutter::Point;
using cutter::Rect;

CRectTrackerEx trackerOn(Rect rect, Rect bounds = {0, 0, 1000, 1000})
{
    CRectTrackerEx t;
    t.setBounds(bounds);
    t.setRect(rect);
    return t;
}

// Drags a handle from where it lies by (dx, dy) and answers the rectangle.
Rect drag(CRectTrackerEx& t, int handle, Point from, Point to, bool ctrl = false)
{
    t.PrepareDrag(ctrl);
    t.beginTrack(handle, from);
    t.trackTo(to);
    t.endTrack();
    return t.rect();
}

TEST(RectTrackerEx, HitTestFindsEveryHandleInsideAndNothingOutside)
{
    const CRectTrackerEx t = trackerOn({100, 100, 200, 160});
    struct Case {
        Point p;
        int handle;
    };
    const Case cases[] = {
        {{100, 100}, 0}, {{199, 100}, 1}, {{199, 159}, 2}, {{100, 159}, 3}, {{150, 102}, 4},
        {{197, 130}, 5}, {{150, 157}, 6}, {{102, 130}, 7}, {{130, 120}, 8}, {{99, 130}, -1},
        {{200, 130}, -1}, {{150, 160}, -1}, {{106, 100}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(t.HitTest(c.p), c.handle);
    }
}

TEST(RectTrackerEx, DiagonalsRunThroughTheSnapshotCorners)
{
    CRectTrackerEx t = trackerOn({10, 20, 110, 70});
    t.PrepareDrag(false);
    EXPECT_DOUBLE_EQ(t.mainDiagonal().slope, 0.5);
    EXPECT_DOUBLE_EQ(t.mainDiagonal().intercept, 15.0);
    EXPECT_DOUBLE_EQ(t.crossDiagonal().slope, -0.5);
    EXPECT_DOUBLE_EQ(t.crossDiagonal().intercept, 75.0);
    EXPECT_TRUE(t.aspectLocked());
    t.PrepareDrag(true);
    EXPECT_FALSE(t.aspectLocked());
}

TEST(RectTrackerEx, MovingKeepsTheSizeAndStaysInsideTheBounds)
{
    CRectTrackerEx t = trackerOn({100, 100, 200, 150}, {50, 40, 400, 300});
    EXPECT_EQ(drag(t, 8, {150, 120}, {170, 90}), (Rect{120, 70, 220, 120}));
    EXPECT_EQ(drag(t, 8, {150, 100}, {0, 0}), (Rect{50, 40, 150, 90}));
    EXPECT_EQ(drag(t, 8, {100, 50}, {900, 900}), (Rect{300, 250, 400, 300}));
}

TEST(RectTrackerEx, EdgesStopAtTheBoundsAndAtTheMinimumSize)
{
    struct Case {
        const char* what;
        int handle;
        Point to;
        Rect expected;
    };
    // From (100, 100, 200, 150) in bounds (50, 40, 400, 300), handles dragged from the corner
    // or edge they sit on; CTRL held so that corners move freely.
    const Case cases[] = {
        {"left edge out of the bounds", 7, {0, 120}, {50, 100, 200, 150}},
        {"left edge past the right edge", 7, {300, 120}, {190, 100, 200, 150}},
        {"top edge past the bottom edge", 4, {150, 400}, {100, 140, 200, 150}},
        {"bottom-right corner out of the bounds", 2, {500, 500}, {100, 100, 400, 300}},
        {"top-left corner past the opposite one", 0, {300, 300}, {190, 140, 200, 150}},
        {"right edge leaves the height alone", 5, {260, 10}, {100, 100, 260, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRectTrackerEx t = trackerOn({100, 100, 200, 150}, {50, 40, 400, 300});
        const Rect from = t.rect();
        const Point start = c.handle == 7 ? Point{from.left, 120}
                          : c.handle == 4 ? Point{150, from.top}
                          : c.handle == 5 ? Point{from.right, 120}
                          : c.handle == 2 ? Point{from.right, from.bottom}
                                          : Point{from.left, from.top};
        EXPECT_EQ(drag(t, c.handle, start, c.to, true), c.expected);
    }
}

TEST(RectTrackerEx, CornersKeepTheAspectUnlessCtrlWasHeld)
{
    struct Case {
        const char* what;
        Rect rect;
        int handle;
        Point from;
        Point to;
        bool ctrl;
        Rect expected;
    };
    const Case cases[] = {
        {"bottom-right, the smaller of the two fits", {0, 0, 100, 50}, 2, {100, 50}, {140, 55}, false, {0, 0, 110, 55}},
        {"bottom-right with CTRL follows the mouse", {0, 0, 100, 50}, 2, {100, 50}, {140, 55}, true, {0, 0, 140, 55}},
        {"top-left along the main diagonal", {100, 100, 200, 150}, 0, {100, 100}, {80, 60}, false, {80, 90, 200, 150}},
        {"top-right along the cross diagonal", {100, 100, 200, 150}, 1, {200, 100}, {220, 80}, false, {100, 90, 220, 150}},
        {"bottom-left along the cross diagonal", {100, 100, 200, 150}, 3, {100, 150}, {20, 180}, false, {40, 100, 200, 180}},
        {"a computed side under the minimum takes the other", {0, 0, 100, 20}, 2, {100, 20}, {30, 19}, false, {0, 0, 95, 19}},
        {"an edge handle is never locked", {0, 0, 100, 50}, 5, {100, 25}, {160, 25}, false, {0, 0, 160, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRectTrackerEx t = trackerOn(c.rect);
        EXPECT_EQ(drag(t, c.handle, c.from, c.to, c.ctrl), c.expected);
    }
}

TEST(RectTrackerEx, LockedCornersAreReportedAsTenToThirteen)
{
    CRectTrackerEx t = trackerOn({0, 0, 100, 50});
    for (int handle = 0; handle <= 8; ++handle) {
        SCOPED_TRACE(handle);
        t.PrepareDrag(false);
        t.beginTrack(handle, {0, 0});
        EXPECT_EQ(t.reportedHandle(), handle <= 3 ? handle + 10 : handle);
        t.PrepareDrag(true);
        EXPECT_EQ(t.reportedHandle(), handle);
    }
}

TEST(RectTrackerEx, AScrollSkipsTheNextTwoRedraws)
{
    CRectTrackerEx t;
    EXPECT_TRUE(t.DrawTrackerRect());
    t.skipRedraws();
    EXPECT_FALSE(t.DrawTrackerRect());
    EXPECT_FALSE(t.DrawTrackerRect());
    EXPECT_TRUE(t.DrawTrackerRect());
}

} // namespace
