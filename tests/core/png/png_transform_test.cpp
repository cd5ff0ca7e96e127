#include "core/png/png_load.h"
#include "record_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using core::CPngLoad;
using core::PngRecord;
using pngtest::makeRecord;
using pngtest::pixelOf;

namespace {

uint32_t distinct(int x, int y) { return 0x01000000u * uint32_t(7 + 3 * x + 50 * y) + 0x00010203u * uint32_t(x + 10 * y + 1); }

PngRecord copyOf(const PngRecord& r)
{
    return makeRecord(r.width(), r.height(), r.bitsPerPixel(), r.alpha() != 0,
                      [&](int x, int y) { return pixelOf(r, x, y); });
}

TEST(CropRecord, CutsTheRectangleClampedToTheRecord)
{
    CPngLoad loader;
    loader.AttachRecord(makeRecord(5, 4, 32, true, distinct));
    struct Case {
        int left, top, right, bottom;
        int x0, y0, w, h;
    };
    for (const Case c : {Case{1, 1, 4, 3, 1, 1, 3, 2}, Case{-2, -1, 2, 2, 0, 0, 2, 2},
                         Case{3, 2, 99, 99, 3, 2, 2, 2}, Case{0, 0, 5, 4, 0, 0, 5, 4}}) {
        SCOPED_TRACE(::testing::Message() << c.left << "," << c.top << "," << c.right << "," << c.bottom);
        const PngRecord cut = loader.CropRecord(c.left, c.top, c.right, c.bottom);
        ASSERT_TRUE(cut);
        EXPECT_EQ(cut.bitsPerPixel(), 32);
        EXPECT_EQ(cut.alpha(), 1);
        EXPECT_EQ(cut.significantBits(), (std::array<uint8_t, 5>{8, 8, 8, 8, 8}));
        const PngRecord expected = makeRecord(c.w, c.h, 32, true, [&](int x, int y) { return distinct(c.x0 + x, c.y0 + y); });
        EXPECT_TRUE(pngtest::sameRecords(expected, cut));
    }
    EXPECT_FALSE(loader.CropRecord(5, 0, 9, 4)) << "nothing of the rectangle inside";
    EXPECT_FALSE(loader.CropRecord(2, 2, 2, 3)) << "empty rectangle";
}

TEST(RotateRecord, TurnsClockwiseAndBackAlphaIncluded)
{
    for (int bits : {24, 32}) {
        SCOPED_TRACE(bits);
        const PngRecord original = makeRecord(3, 2, bits, bits == 32, distinct);
        const uint32_t mask = bits == 32 ? 0xFFFFFFFFu : 0xFFFFFFu;

        PngRecord r = copyOf(original);
        ASSERT_TRUE(CPngLoad::RotateRecord(r, 1));
        ASSERT_EQ(r.width(), 2);
        ASSERT_EQ(r.height(), 3);
        // Clockwise: the bottom-left corner comes to the top-left, the top-left to the top-right.
        EXPECT_EQ(pixelOf(r, 0, 0), distinct(0, 1) & mask);
        EXPECT_EQ(pixelOf(r, 1, 0), distinct(0, 0) & mask);
        EXPECT_EQ(pixelOf(r, 1, 2), distinct(2, 0) & mask);

        PngRecord half = copyOf(original);
        ASSERT_TRUE(CPngLoad::RotateRecord(half, 2));
        EXPECT_EQ(pixelOf(half, 0, 0), distinct(2, 1) & mask);

        PngRecord back = copyOf(original);
        ASSERT_TRUE(CPngLoad::RotateRecord(back, 3));
        EXPECT_EQ(pixelOf(back, 0, 0), distinct(2, 0) & mask);
        ASSERT_TRUE(CPngLoad::RotateRecord(back, 1));
        EXPECT_TRUE(pngtest::sameRecords(original, back)) << "3 then 1";

        for (int turn = 1; turn < 4; ++turn)
            ASSERT_TRUE(CPngLoad::RotateRecord(r, 1));
        EXPECT_TRUE(pngtest::sameRecords(original, r)) << "four quarter turns";
        for (int code : {0, 4, -1}) {
            EXPECT_TRUE(CPngLoad::RotateRecord(r, code));
            EXPECT_TRUE(pngtest::sameRecords(original, r)) << "code " << code;
        }
    }
}

TEST(ScaleRecord, BoxAverageCarriesTheRemainderRowsInStorageOrder)
{
    // 5 x 5 at 0.4: step 2.5, so runs of 2 then 3 (carry 0.5). Rows run in storage order:
    // the bottom target row takes the bottom two image rows (3 and 4), the top one rows 0-2.
    // Blue = 10x + y, alpha = 50y; averages truncate.
    const PngRecord src = makeRecord(5, 5, 32, true, [](int x, int y) {
        return (uint32_t(50 * y) << 24) | uint32_t(10 * x + y);
    });
    const PngRecord out = CPngLoad::ScaleRecord(src, 0.4);
    ASSERT_TRUE(out);
    ASSERT_EQ(out.width(), 2);
    ASSERT_EQ(out.height(), 2);
    EXPECT_EQ(pixelOf(out, 0, 0), (50u << 24) | 6u);   // x 0-1, y 0-2: 36 / 6
    EXPECT_EQ(pixelOf(out, 1, 0), (50u << 24) | 31u);  // x 2-4, y 0-2: 279 / 9
    EXPECT_EQ(pixelOf(out, 0, 1), (175u << 24) | 8u);  // x 0-1, y 3-4: 34 / 4
    EXPECT_EQ(pixelOf(out, 1, 1), (175u << 24) | 33u); // x 2-4, y 3-4: 201 / 6
}

// The bilinear rule in hundredths, written out plainly.
uint32_t slowBilinear(const PngRecord& src, int dstW, int dstH, int x, int yFromTop)
{
    const int64_t j = x, i = dstH - 1 - yFromTop; // stored row index of the target
    const int64_t sw = src.width(), sh = src.height();
    int64_t sx = j * sw / dstW, fx = j * sw * 100 / dstW - sx * 100 - 50;
    int64_t sy = i * sh / dstH, fy = i * sh * 100 / dstH - sy * 100 - 50;
    int64_t nx = fx < 0 ? std::max<int64_t>(sx - 1, 0) : std::min<int64_t>(sx + 1, sw - 1);
    int64_t ny = fy < 0 ? std::max<int64_t>(sy - 1, 0) : std::min<int64_t>(sy + 1, sh - 1);
    fx = std::abs(fx);
    fy = std::abs(fy);
    const int64_t k = (100 - fy) * fx / 100, l = (100 - fx) * fy / 100, d = fx * fy / 100;
    const int64_t m = 100 - k - l - d;
    auto p = [&](int64_t px, int64_t storedRow) { return pixelOf(src, int(px), int(sh - 1 - storedRow)); };
    uint32_t out = 0;
    for (int c = 0; c < src.bitsPerPixel() / 8; ++c) {
        auto ch = [&](uint32_t v) { return int64_t((v >> (8 * c)) & 255); };
        const int64_t v = ch(p(sx, sy)) * m / 100 + ch(p(nx, sy)) * k / 100 + ch(p(sx, ny)) * l / 100
                          + ch(p(nx, ny)) * d / 100;
        out |= uint32_t(v) << (8 * c);
    }
    return out;
}

TEST(ScaleRecord, BilinearInHundredthsFollowsTheRuleWithItsTruncations)
{
    // At ratio 1 every weight is 25: 10 and 30 become 2 + 2 + 2 + 2 and 7 + 2 + 7 + 2.
    const PngRecord pair = makeRecord(2, 1, 24, false, [](int x, int) { return x ? 30u : 10u; });
    const PngRecord same = CPngLoad::ScaleRecord(pair, 1.0);
    ASSERT_TRUE(same);
    EXPECT_EQ(pixelOf(same, 0, 0), 8u);
    EXPECT_EQ(pixelOf(same, 1, 0), 18u);

    uint32_t state = 99;
    const PngRecord src = makeRecord(5, 3, 32, true, [&](int, int) {
        state = state * 1664525u + 1013904223u;
        return state;
    });
    for (double ratio : {1.0, 1.5, 2.0, 3.7}) {
        SCOPED_TRACE(ratio);
        const PngRecord out = CPngLoad::ScaleRecord(src, ratio);
        ASSERT_TRUE(out);
        const int w = int(ratio * 5), h = int(ratio * 3);
        ASSERT_EQ(out.width(), w);
        ASSERT_EQ(out.height(), h);
        EXPECT_EQ(out.alpha(), 1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(pixelOf(out, x, y), slowBilinear(src, w, h, x, y)) << "at " << x << ", " << y;
    }
}

TEST(ScaleRecord, BadRatiosGiveAnEmptyRecord)
{
    const PngRecord src = makeRecord(4, 4, 24, false, distinct);
    for (double ratio : {0.0, -1.0, 0.1, std::nan(""), std::numeric_limits<double>::infinity(), 1e12}) {
        SCOPED_TRACE(ratio);
        EXPECT_FALSE(CPngLoad::ScaleRecord(src, ratio));
    }
    EXPECT_FALSE(CPngLoad::ScaleRecord(PngRecord{}, 2.0));
}

TEST(FitRecord, ScalesByTheSmallerRatioAndScaleOwnReplacesTheRecord)
{
    const PngRecord src = makeRecord(8, 4, 32, true, distinct);
    const PngRecord fit = CPngLoad::FitRecord(src, 4, 4);
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit.width(), 4);
    EXPECT_EQ(fit.height(), 2);
    EXPECT_TRUE(pngtest::sameRecords(CPngLoad::ScaleRecord(src, 0.5), fit));

    CPngLoad loader;
    loader.AttachRecord(copyOf(src));
    ASSERT_TRUE(loader.ScaleOwn(0.5));
    EXPECT_TRUE(pngtest::sameRecords(fit, *loader.GetRecord()));
    EXPECT_EQ(loader.pictureSize(), CPngLoad::pictureSizeFor(4, 2));
    EXPECT_FALSE(loader.ScaleOwn(0.0));
    EXPECT_TRUE(pngtest::sameRecords(fit, *loader.GetRecord())) << "a failed scale keeps the record";
}

TEST(FitRecord, TheBindingSideFillsTheBoxExactly)
{
    // width x (box / width) comes out a hair below box in doubles for these sides.
    for (const auto& [width, box] : {std::pair{97, 100}, std::pair{161, 100}, std::pair{1077, 640}}) {
        SCOPED_TRACE(testing::Message() << width << " into " << box);
        const PngRecord fit = CPngLoad::FitRecord(makeRecord(width, 2, 32, true, distinct), box, 100000);
        ASSERT_TRUE(fit);
        EXPECT_EQ(fit.width(), box);
    }
}

} // namespace
