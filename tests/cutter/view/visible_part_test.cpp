// The plan of the visible part of a large zoom: what is cropped, and which source pixel
// each window pixel repeats, checked against the obviously-right rule pixel by pixel.
#include "cutter/view/visible_part.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using cutter::planVisiblePart;
using cutter::VisiblePlan;

TEST(VisiblePart, EnlargedPixelsFollowTheZoomedGrid)
{
    struct Case {
        double factor;
        int scrollX, scrollY;
    };
    const cutter::zoom::Size picture{3000, 200};
    const cutter::zoom::Size client{333, 211};
    for (const Case c : {Case{16.0, 0, 0}, Case{16.0, 1605, 77}, Case{3.0, 8999 - 333, 1}, Case{1.37, 400, 23}}) {
        SCOPED_TRACE(::testing::Message() << "factor " << c.factor << " at " << c.scrollX << "," << c.scrollY);
        const cutter::zoom::Size scaled{int(picture.width * c.factor + 0.5), int(picture.height * c.factor + 0.5)};
        const VisiblePlan plan = planVisiblePart(client, c.scrollX, c.scrollY, picture, scaled, c.factor);
        ASSERT_FALSE(plan.empty());
        EXPECT_EQ(plan.width, std::min(client.width, scaled.width - c.scrollX));
        EXPECT_EQ(plan.height, std::min(client.height, scaled.height - c.scrollY));
        EXPECT_GE(plan.source.left, 0);
        EXPECT_LE(plan.source.right, picture.width);
        EXPECT_LE(plan.source.bottom, picture.height);
        // Only what the window shows is cut out: at most one partial pixel on each side.
        EXPECT_LE(plan.source.right - plan.source.left, int(client.width / c.factor) + 2);
        for (int x = 0; x < plan.width; ++x) {
            const int expected = int(std::floor((c.scrollX + x) / c.factor));
            ASSERT_EQ(plan.source.left + plan.columns[size_t(x)], std::min(expected, plan.source.right - 1))
                << "window column " << x;
        }
        for (int y = 0; y < plan.height; ++y) {
            const int expected = int(std::floor((c.scrollY + y) / c.factor));
            ASSERT_EQ(plan.source.top + plan.rows[size_t(y)], std::min(expected, plan.source.bottom - 1))
                << "window row " << y;
        }
    }
}

TEST(VisiblePart, ReducedCopyIsCutOneToOne)
{
    // 50 % of 6000 x 4000: the reduced copy is 3000 x 2000.
    const VisiblePlan plan = planVisiblePart({800, 600}, 2500, 100, {3000, 2000}, {3000, 2000}, 0.5);
    EXPECT_TRUE(plan.columns.empty());
    EXPECT_EQ(plan.source.left, 2500);
    EXPECT_EQ(plan.source.right, 3000);
    EXPECT_EQ(plan.source.top, 100);
    EXPECT_EQ(plan.source.bottom, 700);
    EXPECT_EQ(plan.width, 500);
    EXPECT_EQ(plan.height, 600);
    // A reduced copy a pixel smaller than the zoomed size draws what it holds.
    const VisiblePlan edge = planVisiblePart({800, 600}, 2200, 0, {2999, 2000}, {3000, 2000}, 0.5);
    EXPECT_EQ(edge.source.right, 2999);
    EXPECT_EQ(edge.width, 799);
}

TEST(VisiblePart, NothingToShow)
{
    EXPECT_TRUE(planVisiblePart({800, 600}, 5000, 0, {3000, 2000}, {3000, 2000}, 0.5).empty());
    EXPECT_TRUE(planVisiblePart({0, 600}, 0, 0, {3000, 2000}, {3000, 2000}, 0.5).empty());
    EXPECT_TRUE(planVisiblePart({800, 600}, 0, 0, {0, 0}, {0, 0}, 2.0).empty());
}

} // namespace
