#include "core/dib.h"
#include "core/orvik32.h"
#include "support/picture_builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using core::Picture;
using orvik::CDibCtrlSubs;
using namespace testpic;

// The pixel rows of a 24-bit picture, as a copy.
std::vector<uint8_t> rowsOf(const Picture& pic)
{
    const auto l = *core::inspectDib(pic);
    return {l.pixels, l.pixels + size_t(l.stride) * size_t(l.height)};
}

// Slow reference: p + strength/100 * (p - mean of the 3x3 block), edges repeated.
uint8_t reference(const std::vector<uint8_t>& rows, int w, int h, int x, int storedY, int c, int strength)
{
    const size_t stride = core::dibStride(w, 24);
    auto at = [&](int px, int py) {
        px = std::clamp(px, 0, w - 1);
        py = std::clamp(py, 0, h - 1);
        return double(rows[size_t(py) * stride + size_t(px) * 3 + size_t(c)]);
    };
    double sum = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            sum += at(x + dx, storedY + dy);
    const double p = at(x, storedY);
    return uint8_t(std::clamp(std::lround(p + strength / 100.0 * (p - sum / 9)), 0L, 255L));
}

TEST(SharpConv, matchesTheUnsharpMaskInPlaceAndOutOfPlace)
{
    const int w = 41, h = 29;
    const Picture photo = photoLike(w, h, 3);
    const std::vector<uint8_t> original = rowsOf(photo);
    CDibCtrlSubs subs;
    for (int strength : {40, 60, 250}) {
        SCOPED_TRACE(strength);
        std::vector<uint8_t> inPlace = original;
        std::vector<uint8_t> outOfPlace(original.size(), 0);
        ASSERT_EQ(subs.SharpConv(inPlace.data(), w, h, inPlace.data(), 0, 0, w, h, strength), 0);
        ASSERT_EQ(subs.SharpConv(original.data(), w, h, outOfPlace.data(), 0, 0, w, h, strength), 0);
        const size_t stride = core::dibStride(w, 24);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) {
                    const size_t i = size_t(y) * stride + size_t(x) * 3 + size_t(c);
                    ASSERT_EQ(inPlace[i], outOfPlace[i]) << "pixel " << x << ", stored row " << y;
                    ASSERT_NEAR(inPlace[i], reference(original, w, h, x, y, c, strength), 1)
                        << "pixel " << x << ", stored row " << y << ", component " << c;
                }
    }
}

TEST(SharpConv, flatStaysFlatAndAnEdgeOvershootsMoreWithMoreStrength)
{
    const int w = 16, h = 6;
    // Left half grey 100, right half grey 150.
    const Picture step = make(w, h, 24, {}, [](int x, int) { return x < 8 ? 0x646464u : 0x969696u; });
    CDibCtrlSubs subs;
    std::vector<std::vector<uint8_t>> results;
    for (int strength : {40, 60}) {
        std::vector<uint8_t> rows = rowsOf(step);
        ASSERT_EQ(subs.SharpConv(rows.data(), w, h, rows.data(), 0, 0, w, h, strength), 0);
        const size_t stride = core::dibStride(w, 24);
        for (int y = 0; y < h; ++y) {
            const uint8_t* r = rows.data() + size_t(y) * stride;
            EXPECT_EQ(r[0], 100) << "flat area, stored row " << y;
            EXPECT_EQ(r[15 * 3], 150) << "flat area, stored row " << y;
            EXPECT_LT(r[7 * 3], 100) << "dark side of the edge, stored row " << y;
            EXPECT_GT(r[8 * 3], 150) << "light side of the edge, stored row " << y;
        }
        results.push_back(rows);
    }
    EXPECT_NE(results[0], results[1]);
    const size_t edge = 8 * 3;
    EXPECT_GT(results[1][edge], results[0][edge]);
}

TEST(SharpConv, touchesOnlyTheRectangleCountedFromTheTop)
{
    const int w = 20, h = 12;
    const std::vector<uint8_t> original = rowsOf(photoLike(w, h, 9));
    std::vector<uint8_t> target(original.size(), 7);
    CDibCtrlSubs subs;
    // Image rows 2..4 from the top are stored rows 7..9.
    ASSERT_EQ(subs.SharpConv(original.data(), w, h, target.data(), 3, 2, 11, 5, 60), 0);
    const size_t stride = core::dibStride(w, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inside = x >= 3 && x < 11 && y >= 7 && y <= 9;
            const size_t i = size_t(y) * stride + size_t(x) * 3;
            if (inside)
                EXPECT_EQ(target[i], reference(original, w, h, x, y, 0, 60)) << x << ", " << y;
            else
                EXPECT_EQ(target[i], 7) << "outside at " << x << ", stored row " << y;
        }
}

TEST(SharpConv, badArgumentsAreNegative)
{
    std::vector<uint8_t> rows(core::dibStride(8, 24) * 8);
    uint8_t* p = rows.data();
    CDibCtrlSubs subs;
    EXPECT_LT(subs.SharpConv(nullptr, 8, 8, p, 0, 0, 8, 8, 40), 0);
    EXPECT_LT(subs.SharpConv(p, 8, 8, nullptr, 0, 0, 8, 8, 40), 0);
    EXPECT_LT(subs.SharpConv(p, 0, 8, p, 0, 0, 0, 8, 40), 0);
    EXPECT_LT(subs.SharpConv(p, 8, 8, p, 0, 0, 9, 8, 40), 0);
    EXPECT_LT(subs.SharpConv(p, 8, 8, p, -1, 0, 8, 8, 40), 0);
    EXPECT_LT(subs.SharpConv(p, 8, 8, p, 5, 0, 4, 8, 40), 0);
    EXPECT_LT(subs.SharpConv(p, 8, 8, p, 0, 0, 8, 8, -1), 0);
    EXPECT_EQ(subs.SharpConv(p, 8, 8, p, 2, 2, 2, 8, 40), 0); // empty rectangle
}

} // namespace
