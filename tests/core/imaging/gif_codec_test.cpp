#include "core/dib.h"
#include "core/imaging/codec_loads.h"
#include "core/orvik32.h"
#include "support/file_bytes.h"
#include "support/picture_builders.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <gif_lib.h>

using core::Picture;
using codectest::loadGif;

namespace {

int colourMapSize(const std::string& path)
{
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif)
        return -1;
    const int count = gif->SColorMap ? gif->SColorMap->ColorCount : 0;
    DGifCloseFile(gif, &error);
    return count;
}

TEST(GifCodec, PalettePicturesRoundTripExactly)
{
    struct Case { const char* name; Picture picture; int mapSize; };
    const std::vector<Case> cases = {
        {"1-bit", testpic::make(37, 9, 1, {0xFFFFFF, 0x200040}, [](int x, int y) { return uint32_t(x * y % 3 == 0); }), 2},
        {"4-bit", testpic::make(21, 10, 4, {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
                                            0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF,
                                            0x00FFFF, 0xFFFFFF},
                                 [](int x, int y) { return uint32_t(x + y) % 16; }), 16},
        {"8-bit with five entries", testpic::make(15, 7, 8, {0x102030, 0xFF8000, 0x00FF7F, 0x123456, 0xABCDEF},
                                                  [](int x, int y) { return uint32_t(x * 3 + y) % 5; }), 8},
        {"8-bit grey", testpic::make(33, 17, 8, testpic::greyPalette(), [](int x, int y) { return uint32_t(x * 7 + y * 11) % 256; }), 256},
    };
    testpic::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("rt.gif");
        orvik::CGifLoad codec;
        ASSERT_EQ(codec.GifSave(path.c_str(), c.picture), 0);
        EXPECT_EQ(testpic::readFileBytes(path).at(4), '9'); // GIF89a
        EXPECT_EQ(colourMapSize(path), c.mapSize);
        const Picture back = loadGif(path);
        ASSERT_TRUE(back);
        EXPECT_EQ(core::inspectDib(back)->bitCount, 8);
        EXPECT_EQ(core::inspectDib(back)->clrUsed, 256u);
        EXPECT_TRUE(testpic::sameColours(c.picture, back));
    }
}

TEST(GifCodec, SaveRefusesDirectColourAndUnwritablePaths)
{
    orvik::CGifLoad codec;
    EXPECT_LT(codec.GifSave("/tmp/never.gif", testpic::photoLike(4, 4)), 0);
    EXPECT_LT(codec.GifSave("/tmp/never.gif", testpic::make(4, 4, 16)), 0);
    EXPECT_LT(codec.GifSave("/tmp/never.gif", Picture()), 0);
    EXPECT_LT(codec.GifSave("/nonexistent-folder/x.gif", testpic::make(4, 4, 8, testpic::greyPalette())), 0);
}

// GIF files written with giflib directly, as other programs write them.
struct Frame {
    int left, top, width, height;
    bool interlace;
    std::vector<GifColorType> localMap;
    std::function<int(int x, int y)> index;
};

void writeGif(const std::string& path, int screenW, int screenH, const std::vector<GifColorType>& globalMap,
              int background, const std::vector<Frame>& frames)
{
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    ASSERT_NE(gif, nullptr);
    ColorMapObject* global = GifMakeMapObject(int(globalMap.size()), globalMap.data());
    ASSERT_EQ(EGifPutScreenDesc(gif, screenW, screenH, 8, background, global), GIF_OK);
    for (const Frame& f : frames) {
        ColorMapObject* local = f.localMap.empty() ? nullptr : GifMakeMapObject(int(f.localMap.size()), f.localMap.data());
        ASSERT_EQ(EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, local), GIF_OK);
        std::vector<int> rows;
        if (f.interlace) {
            for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
                for (int y = start; y < f.height; y += step)
                    rows.push_back(y);
        } else {
            for (int y = 0; y < f.height; ++y)
                rows.push_back(y);
        }
        std::vector<GifPixelType> line(size_t(f.width));
        for (const int y : rows) {
            for (int x = 0; x < f.width; ++x)
                line[size_t(x)] = GifPixelType(f.index(x, y));
            ASSERT_EQ(EGifPutLine(gif, line.data(), f.width), GIF_OK);
        }
        GifFreeMapObject(local);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(global);
}

std::vector<GifColorType> ramp(int n, int red)
{
    std::vector<GifColorType> map;
    for (int i = 0; i < n; ++i)
        map.push_back(GifColorType{uint8_t(red), uint8_t(i * 255 / (n - 1)), uint8_t(255 - i * 255 / (n - 1))});
    return map;
}

uint32_t look(const std::vector<GifColorType>& map, int i)
{
    return (uint32_t(map[size_t(i)].Red) << 16) | (uint32_t(map[size_t(i)].Green) << 8) | map[size_t(i)].Blue;
}

TEST(GifCodec, FirstImageIsPlacedOnTheScreenWithItsOwnColours)
{
    const auto global = ramp(16, 0), local = ramp(16, 200);
    const auto index = [](int x, int y) { return (x * 3 + y * 5) % 16; };
    struct Case {
        const char* name;
        int screenW, screenH;
        std::vector<Frame> frames;
        std::function<uint32_t(int x, int y)> expected;
    };
    const std::vector<Case> cases = {
        {"interlaced", 11, 19, {{0, 0, 11, 19, true, {}, index}},
         [&](int x, int y) { return look(global, index(x, y)); }},
        {"frame inside a larger screen", 20, 15, {{5, 4, 8, 6, false, {}, index}},
         [&](int x, int y) {
             const bool inside = x >= 5 && x < 13 && y >= 4 && y < 10;
             return look(global, inside ? index(x - 5, y - 4) : 3);
         }},
        {"local colour map", 9, 9, {{0, 0, 9, 9, false, local, index}},
         [&](int x, int y) { return look(local, index(x, y)); }},
        {"animation: only the first frame", 9, 9,
         {{0, 0, 9, 9, false, {}, index}, {0, 0, 9, 9, false, {}, [](int, int) { return 7; }}},
         [&](int x, int y) { return look(global, index(x, y)); }},
        {"frame reaching past the screen", 6, 6, {{2, 3, 9, 9, false, {}, index}},
         [&](int x, int y) {
             const bool inside = x >= 2 && y >= 3;
             return look(global, inside ? index(x - 2, y - 3) : 3);
         }},
    };
    testpic::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("peer.gif");
        writeGif(path, c.screenW, c.screenH, global, 3, c.frames);
        orvik::CGifLoad codec;
        const Picture back = loadGif(path);
        ASSERT_TRUE(back);
        const auto l = core::inspectDib(back);
        const Picture expected = testpic::make(l->width, l->height, 24, {}, c.expected);
        EXPECT_TRUE(testpic::sameColours(expected, back));
    }
}

TEST(GifCodec, DamagedAndHostileFilesFailCleanly)
{
    testpic::TempDir dir;
    orvik::CGifLoad codec;
    ASSERT_EQ(codec.GifSave(dir.file("good.gif").c_str(),
                            testpic::make(64, 64, 8, testpic::greyPalette(), [](int x, int y) { return uint32_t(x * y) % 256; })),
              0);
    const std::vector<uint8_t> good = testpic::readFileBytes(dir.file("good.gif"));
    ASSERT_GT(good.size(), 1200u);

    // A 65535 x 65535 frame at (65535, 65535): past what one record can hold.
    std::vector<uint8_t> hugeFrame = good;
    const size_t frame = 13 + 3 * 256;
    ASSERT_EQ(hugeFrame[frame], 0x2C);
    for (size_t i = frame + 1; i < frame + 9; ++i)
        hugeFrame[i] = 0xFF;
    std::vector<uint8_t> noImage(good.begin(), good.begin() + 13 + 3 * 256);
    noImage.push_back(0x3B); // trailer straight after the screen

    struct Case { std::string name; std::vector<uint8_t> bytes; };
    std::vector<Case> cases = {
        {"empty file", {}},
        {"garbage", std::vector<uint8_t>(400, 0x47)},
        {"signature only", {'G', 'I', 'F', '8', '9', 'a'}},
        {"huge frame", hugeFrame},
        {"no image", noImage},
    };
    for (const size_t keep : {size_t(20), size_t(13 + 3 * 256 + 5), good.size() / 2, good.size() - 3})
        cases.push_back({"truncated to " + std::to_string(keep), {good.begin(), good.begin() + long(keep)}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("bad.gif");
        testpic::writeFileBytes(path, c.bytes);
        int result = 0;
        EXPECT_FALSE(loadGif(path, &result));
        EXPECT_LT(result, 0);
    }
}

TEST(GifCodec, LoadRefusesABufferSmallerThanTheRecord)
{
    testpic::TempDir dir;
    orvik::CGifLoad codec;
    ASSERT_EQ(codec.GifSave(dir.file("s.gif").c_str(), testpic::make(10, 6, 4, {0xFF0000, 0x00FF00})), 0);
    const int64_t size = codec.GifOpen(dir.file("s.gif").c_str());
    ASSERT_EQ(size, 54 + 1024 + 12 * 6);
    EXPECT_EQ(codec.width(), 10);
    EXPECT_EQ(codec.height(), 6);
    std::vector<uint8_t> buffer(size_t(size), 0xEE);
    EXPECT_LT(codec.GifLoad(std::span<uint8_t>(buffer).first(size_t(size) - 1)), 0);
    EXPECT_EQ(buffer.back(), 0xEE);
    EXPECT_LT(codec.GifLoad(buffer), 0); // the failed load released the file
}

} // namespace
