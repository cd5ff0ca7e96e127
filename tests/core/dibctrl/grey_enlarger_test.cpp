#include "core/dib_ctrl.h"
#include "ctrl_fixture.h"
#include "support/picture_builders.h"

#include <gtest/gtest.h>

#include <sstream>

using core::Picture;
using namespace dibctrl_test;

namespace {

// The sampling rule written out pixel by pixel, on stored rows, with nothing shared
// with the code under test.
std::vector<uint8_t> referenceEnlarge(const Picture& pic, double fx, double fy, int background, int& outW, int& outH)
{
    const auto s = core::inspectDib(pic);
    const int w = s->width, h = s->height;
    outW = int(fx * w + 0.5);
    outH = int(fy * h + 0.5);
    auto p = [&](int x, int y) { return double(s->row(y)[x]); };
    std::vector<uint8_t> out;
    for (int n = 0; n < outH; ++n)
        for (int i = 0; i < outW; ++i) {
            const double x = i / fx, y = n / fy;
            int v;
            if (x >= 0 && x < w - 1 && y >= 0 && y < h - 1) {
                const int x0 = int(x), y0 = int(y);
                const double ax = x - x0, ay = y - y0;
                v = int((1 - ax) * (1 - ay) * p(x0, y0) + ax * (1 - ay) * p(x0 + 1, y0)
                        + (1 - ax) * ay * p(x0, y0 + 1) + ax * ay * p(x0 + 1, y0 + 1));
                v = v < 0 ? 0 : v > 255 ? 255 : v;
            } else if (int(x) < w && int(y) < h) {
                v = int(p(int(x), int(y)));
            } else {
                v = background;
            }
            out.push_back(uint8_t(v));
        }
    return out;
}

Picture greyNoise(int w, int h)
{
    return testpic::make(w, h, 8, testpic::greyPalette(),
                         [](int x, int y) { return (uint32_t(x) * 2654435761u ^ uint32_t(y) * 97u) >> 11 & 255; }, 4724);
}

TEST(GreyEnlarger, MatchesTheSamplingRuleAtManyFactors)
{
    const Picture src = greyNoise(11, 7);
    core::CGreyEnlarger enlarger;
    struct Case { double fx, fy; int background; };
    for (const Case c : {Case{1, 1, 0}, {2, 2, 255}, {1.5, 1.5, 0}, {2.37, 2.37, 255}, {3, 1.25, 0},
                         {0.6, 0.6, 255}, {7.9, 4.1, 0}}) {
        SCOPED_TRACE(testing::Message() << "factors " << c.fx << " x " << c.fy);
        int w = 0, h = 0;
        const std::vector<uint8_t> expected = referenceEnlarge(src, c.fx, c.fy, c.background, w, h);
        const Picture out = enlarger.Enlarge(src, c.fx, c.fy, c.background);
        const auto l = core::inspectDib(out);
        ASSERT_TRUE(l);
        ASSERT_EQ(l->width, w);
        ASSERT_EQ(l->height, h);
        for (int n = 0; n < h; ++n)
            for (int i = 0; i < w; ++i)
                ASSERT_EQ(int(l->row(n)[i]), int(expected[size_t(n) * size_t(w) + size_t(i)]))
                    << "first difference at column " << i << ", stored row " << n;
    }
}

TEST(GreyEnlarger, WorkedExample)
{
    // Stored rows: row 0 = 0, 100; row 1 = 200, 50.
    Picture src = testpic::make(2, 2, 8, testpic::greyPalette());
    uint8_t* b = src.mutableData();
    b[1078] = 0;
    b[1079] = 100;
    b[1082] = 200;
    b[1083] = 50;
    core::CGreyEnlarger enlarger;
    const Picture out = enlarger.Enlarge(src, 2, 2, 0);
    ASSERT_TRUE(out);
    const auto l = core::inspectDib(out);
    ASSERT_EQ(l->width, 4);
    auto row = [&](int n) { return std::vector<int>(l->row(n), l->row(n) + 4); };
    // Column 1 samples x 0.5 (mixed); columns 2 and 3 sample x 1 and 1.5, the last
    // column, taken as they are. Stored row 1 samples y 0.5; rows 2 and 3 are the last row.
    EXPECT_EQ(row(0), (std::vector<int>{0, 50, 100, 100}));
    EXPECT_EQ(row(1), (std::vector<int>{100, 87, 100, 100})); // 0.25 x (0 + 100 + 200 + 50) = 87.5
    EXPECT_EQ(row(2), (std::vector<int>{200, 200, 50, 50}));
    EXPECT_EQ(row(3), (std::vector<int>{200, 200, 50, 50}));
}

TEST(GreyEnlarger, HeaderIsAGreyPictureWithTheSourceResolution)
{
    core::CGreyEnlarger enlarger;
    const Picture out = enlarger.Enlarge(greyNoise(3, 5), 1.5, 1.5, 0);
    const auto l = core::inspectDib(out);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->width, 5);  // 4.5 + 0.5
    EXPECT_EQ(l->height, 8); // 7.5 + 0.5
    EXPECT_EQ(l->bitCount, 8);
    EXPECT_EQ(l->offBits, 1078u);
    EXPECT_EQ(l->clrUsed, 256u);
    EXPECT_EQ(field32(out, 50), 256u);
    EXPECT_EQ(l->xPelsPerMeter, 4724);
    EXPECT_EQ(l->yPelsPerMeter, 4724);
    for (uint32_t i : {0u, 77u, 255u})
        EXPECT_EQ(paletteColour(out, i), i * 0x010101u);
}

TEST(GreyEnlarger, NoFactorOrNoGreyPictureGivesNull)
{
    core::CGreyEnlarger enlarger;
    const Picture src = greyNoise(4, 4);
    EXPECT_FALSE(enlarger.Enlarge(src, 0, 2, 0));
    EXPECT_FALSE(enlarger.Enlarge(src, 2, 0, 0));
    EXPECT_FALSE(enlarger.Enlarge(src, -2, -2, 0));
    EXPECT_FALSE(enlarger.Enlarge(src, 1e-9, 1e-9, 0));
    EXPECT_FALSE(enlarger.Enlarge(src, 1e12, 1e12, 0));
    EXPECT_FALSE(enlarger.Enlarge(testpic::make(4, 4, 24), 2, 2, 0));
    EXPECT_FALSE(enlarger.Enlarge(Picture{}, 2, 2, 0));
}

} // namespace
