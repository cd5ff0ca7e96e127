#include "core/dib.h"
#include "core/orvik32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <vector>

namespace {

using orvik::CDibCtrlSubs;

uint8_t noise(size_t i, uint32_t seed)
{
    uint32_t h = uint32_t(i) * 2654435761u ^ seed * 40503u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    return uint8_t(h >> 24);
}

struct Rows {
    int width, height, bytesPerPixel;
    size_t stride;
    std::vector<uint8_t> bytes;

    Rows(int w, int h, int bpp)
        : width(w), height(h), bytesPerPixel(bpp), stride(core::dibStride(w, bpp * 8)),
          bytes(stride * size_t(h))
    {
    }
    uint8_t* row(int stored) { return bytes.data() + size_t(stored) * stride; }
};

// Slow reference: bilinear with pixel centres aligned, positions clamped to the picture.
double bilinear(const std::vector<std::array<double, 3>>& src, int w, int h, int tw, int th, int i,
                int t, int c)
{
    auto position = [](int target, int from, int to) {
        return std::clamp((target + 0.5) * from / to - 0.5, 0.0, double(from - 1));
    };
    const double x = position(i, w, tw), y = position(t, h, th);
    const int x0 = int(x), y0 = int(y);
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const double fx = x - x0, fy = y - y0;
    auto p = [&](int px, int py) { return src[size_t(py) * size_t(w) + size_t(px)][size_t(c)]; };
    return (1 - fx) * (1 - fy) * p(x0, y0) + fx * (1 - fy) * p(x1, y0) + (1 - fx) * fy * p(x0, y1) +
           fx * fy * p(x1, y1);
}

TEST(Smooth24, matchesBilinearReferenceInBothModes)
{
    struct Case {
        int w, h, tw, th;
    };
    const Case cases[] = {{13, 9, 40, 31}, {13, 9, 33, 23}, {1, 1, 5, 4}, {2, 2, 7, 3}, {7, 5, 8, 5}};
    std::array<uint8_t, 256> blue{}, green{}, red{};
    for (size_t i = 0; i < 256; ++i) {
        blue[i] = noise(i, 1);
        green[i] = noise(i, 2);
        red[i] = noise(i, 3);
    }
    CDibCtrlSubs subs;
    for (int mode : {1, 0})
        for (const Case& c : cases) {
            std::ostringstream name;
            name << "mode " << mode << ", " << c.w << "x" << c.h << " to " << c.tw << "x" << c.th;
            SCOPED_TRACE(name.str());
            Rows src(c.w, c.h, mode == 1 ? 3 : 1);
            std::vector<std::array<double, 3>> colours;
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    uint8_t* p = src.row(y) + size_t(x) * size_t(src.bytesPerPixel);
                    for (int k = 0; k < src.bytesPerPixel; ++k)
                        p[k] = noise(size_t(y * 1000 + x * 3 + k), 7);
                    if (mode == 1)
                        colours.push_back({double(p[0]), double(p[1]), double(p[2])});
                    else
                        colours.push_back({double(blue[p[0]]), double(green[p[0]]), double(red[p[0]])});
                }
            Rows dst(c.tw, c.th, 3);
            ASSERT_EQ(subs.Smooth24(src.bytes.data(), mode, dst.bytes.data(), c.w, c.h, c.tw, c.th,
                                    mode ? nullptr : blue.data(), mode ? nullptr : green.data(),
                                    mode ? nullptr : red.data()),
                      0);
            for (int t = 0; t < c.th; ++t)
                for (int i = 0; i < c.tw; ++i)
                    for (int k = 0; k < 3; ++k)
                        ASSERT_NEAR(dst.row(t)[size_t(i) * 3 + size_t(k)],
                                    bilinear(colours, c.w, c.h, c.tw, c.th, i, t, k), 1.0)
                            << "stored row " << t << ", pixel " << i << ", component " << k;
        }
}

TEST(Smooth24, keepsTheCornersAndLeavesRowPaddingAlone)
{
    Rows src(2, 2, 3);
    const uint8_t corners[2][2][3] = {{{0, 0, 0}, {255, 0, 0}}, {{0, 255, 0}, {0, 0, 255}}};
    for (int y = 0; y < 2; ++y)
        std::copy_n(&corners[y][0][0], 6, src.row(y));
    Rows dst(9, 9, 3);
    std::fill(dst.bytes.begin(), dst.bytes.end(), uint8_t(0xAB));
    CDibCtrlSubs subs;
    ASSERT_EQ(subs.Smooth24(src.bytes.data(), 1, dst.bytes.data(), 2, 2, 9, 9, nullptr, nullptr, nullptr), 0);
    for (int y : {0, 8})
        for (int x : {0, 8})
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(dst.row(y)[x * 3 + k], corners[y / 8][x / 8][k]) << x << ", " << y;
    // 9 x 3 = 27 bytes a row: the padding byte stays as it was.
    EXPECT_EQ(dst.row(4)[27], 0xAB);
}

TEST(Smooth24, badArgumentsAreNegative)
{
    std::vector<uint8_t> src(64), dst(1024);
    std::array<uint8_t, 256> table{};
    CDibCtrlSubs subs;
    EXPECT_LT(subs.Smooth24(nullptr, 1, dst.data(), 2, 2, 4, 4, nullptr, nullptr, nullptr), 0);
    EXPECT_LT(subs.Smooth24(src.data(), 1, nullptr, 2, 2, 4, 4, nullptr, nullptr, nullptr), 0);
    EXPECT_LT(subs.Smooth24(src.data(), 1, dst.data(), 0, 2, 4, 4, nullptr, nullptr, nullptr), 0);
    EXPECT_LT(subs.Smooth24(src.data(), 1, dst.data(), 2, 2, 4, -1, nullptr, nullptr, nullptr), 0);
    EXPECT_LT(subs.Smooth24(src.data(), 2, dst.data(), 2, 2, 4, 4, nullptr, nullptr, nullptr), 0);
    EXPECT_LT(subs.Smooth24(src.data(), 0, dst.data(), 2, 2, 4, 4, table.data(), nullptr, table.data()), 0);
}

} // namespace
