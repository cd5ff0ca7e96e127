#include "core/dib.h"
#include "core/orvik32.h"
#include "core/imaging/damaged_records.h"
#include "support/picture_builders.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using core::Picture;
using orvik::CRotation;
using namespace testpic;

std::vector<uint32_t> paletteFor(int depth)
{
    if (depth > 8)
        return {};
    std::vector<uint32_t> p(size_t(1) << depth);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = uint32_t(i * 0x3B1F07u) & 0xFFFFFF;
    return p;
}

// Odd sizes: 1-bit and 4-bit rows end inside a byte, and every row is padded.
Picture asymmetric(int depth, int w = 13, int h = 7)
{
    const uint32_t mask = depth == 24 ? 0xFFFFFFu : depth == 16 ? 0x7FFFu : (1u << depth) - 1;
    Picture pic = make(w, h, depth, paletteFor(depth), [&](int x, int y) {
        uint32_t v = uint32_t(x * 131 + y * 977) * 2654435761u;
        return (v ^ (v >> 16)) & mask;
    });
    // Different horizontal and vertical resolutions, so that a swap shows.
    core::writeLe32(pic.mutableData() + core::dib_field::biXPelsPerMeter, 3780);
    core::writeLe32(pic.mutableData() + core::dib_field::biYPelsPerMeter, 2835);
    return pic;
}

TEST(Rotation, movesEveryPixelClockwiseAtEveryDepth)
{
    CRotation rot;
    // The larger size crosses the tiles whole-byte pixels are turned in.
    for (const auto& [W, H] : {std::pair{13, 7}, std::pair{530, 515}}) {
        for (int depth : {1, 4, 8, 16, 24}) {
            SCOPED_TRACE("depth " + std::to_string(depth) + ", " + std::to_string(W) + " x " + std::to_string(H));
            const Picture src = asymmetric(depth, W, H);
            const Picture r90 = rot.Rotate90(src), r180 = rot.Rotate180(src), r270 = rot.Rotate270(src);
            ASSERT_TRUE(r90 && r180 && r270);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const uint32_t v = pixel(src, x, y);
                    ASSERT_EQ(pixel(r90, H - 1 - y, x), v) << "90: source (" << x << ", " << y << ")";
                    ASSERT_EQ(pixel(r180, W - 1 - x, H - 1 - y), v) << "180: source (" << x << ", " << y << ")";
                    ASSERT_EQ(pixel(r270, y, W - 1 - x), v) << "270: source (" << x << ", " << y << ")";
                }
            for (const Picture& turned : {r90, r180, r270}) {
                const auto l = *core::inspectDib(turned);
                const auto s = *core::inspectDib(src);
                EXPECT_EQ(l.bitCount, depth);
                EXPECT_EQ(l.offBits, s.offBits);
                EXPECT_EQ(l.clrUsed, s.clrUsed);
                EXPECT_EQ(l.sizeImage, l.stride * uint32_t(l.height));
                EXPECT_TRUE(std::equal(turned.data() + 54, turned.data() + l.offBits, src.data() + 54))
                    << "palette";
            }
            const auto q = *core::inspectDib(r90);
            EXPECT_EQ(q.width, H);
            EXPECT_EQ(q.height, W);
            EXPECT_EQ(q.xPelsPerMeter, 2835);
            EXPECT_EQ(q.yPelsPerMeter, 3780);
            EXPECT_EQ(core::inspectDib(r180)->xPelsPerMeter, 3780);
        }
    }
}

TEST(Rotation, turnsThatAddUpToWholeCirclesGiveBackTheRecord)
{
    CRotation rot;
    for (int depth : {1, 4, 8, 16, 24})
        for (auto [w, h] : {std::pair{13, 7}, std::pair{1, 9}, std::pair{33, 1}, std::pair{70, 41}}) {
            SCOPED_TRACE("depth " + std::to_string(depth) + ", " + std::to_string(w) + "x" + std::to_string(h));
            const Picture src = asymmetric(depth, w, h);
            Picture four = src;
            for (int i = 0; i < 4; ++i)
                four = rot.RotateDIB(1, four);
            ASSERT_TRUE(four);
            EXPECT_TRUE(sameColours(src, four));
            // Row padding of the new records is zero, like the source's: the blocks are equal.
            EXPECT_TRUE(std::equal(src.bytes().begin(), src.bytes().end(), four.bytes().begin(),
                                   four.bytes().end()));
            EXPECT_TRUE(sameColours(src, rot.Rotate270(rot.Rotate90(src))));
            EXPECT_TRUE(sameColours(src, rot.RotateDIB(2, rot.RotateDIB(2, src))));
            EXPECT_TRUE(sameColours(rot.Rotate270(src), rot.RotateDIB(3, src)));
        }
}

TEST(Rotation, otherCodesAndDamagedRecordsGiveNull)
{
    CRotation rot;
    const Picture good = asymmetric(24);
    for (int code : {0, 4, -1, 90})
        EXPECT_FALSE(rot.RotateDIB(code, good)) << code;
    for (const auto& [name, pic] : damagedRecords()) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(rot.Rotate90(pic));
        EXPECT_FALSE(rot.Rotate180(pic));
        EXPECT_FALSE(rot.Rotate270(pic));
    }
    // 32-bit pictures are outside what the turns handle.
    EXPECT_FALSE(rot.Rotate90(make(4, 4, 32)));
}

} // namespace
