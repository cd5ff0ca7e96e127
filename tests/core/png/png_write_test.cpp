#include "core/png/png_load.h"
#include "png_test_files.h"
#include "record_builders.h"
#include "support/picture_builders.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

using core::CPngLoad;

namespace {

// libpng's own reader as the oracle: the file's RGBA at (x, y) as 0xAARRGGBB.
uint32_t decodedAt(const std::vector<uint8_t>& rgba, int width, int x, int y)
{
    const uint8_t* p = rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
    return (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

TEST(PngSave, WritesA24BitPictureAsRgbThatReadsBackUnchanged)
{
    testpic::TempDir dir;
    const std::string path = dir.file("photo.png");
    const core::Picture pic = testpic::photoLike(7, 5);
    CPngLoad writer;
    ASSERT_EQ(writer.PngSave(path.c_str(), pic), 0);

    const auto file = testpic::readFileBytes(path);
    EXPECT_EQ(pngtest::storedColourType(file), PNG_COLOR_TYPE_RGB);
    EXPECT_FALSE(pngtest::hasChunk(file, "sBIT"));
    int w = 0, h = 0;
    const auto rgba = pngtest::decodeRgba(path, w, h);
    ASSERT_EQ(w, 7);
    ASSERT_EQ(h, 5);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(decodedAt(rgba, w, x, y), 0xFF000000u | testpic::colourAt(pic, x, y)) << "at " << x << ", " << y;

    CPngLoad reader;
    ASSERT_EQ(reader.PngOpen(path.c_str()), int64_t(pic.size()));
    EXPECT_TRUE(testpic::sameColours(pic, reader.PngLoadNew(0)));
}

TEST(PngSaveRecord, WritesAnAlphaRecordAsRgbaThatReadsBackUnchanged)
{
    testpic::TempDir dir;
    const std::string path = dir.file("alpha.png");
    const auto record = pngtest::makeRecord(5, 3, 32, true, [](int x, int y) {
        return (uint32_t(x * 60 + y) << 24) | (uint32_t(x * 50) << 16) | (uint32_t(y * 100) << 8) | uint32_t(250 - x - y);
    });
    CPngLoad writer;
    ASSERT_EQ(writer.PngSaveRecord(path.c_str(), record), 0);

    EXPECT_EQ(pngtest::storedColourType(testpic::readFileBytes(path)), PNG_COLOR_TYPE_RGB_ALPHA);
    int w = 0, h = 0;
    const auto rgba = pngtest::decodeRgba(path, w, h);
    ASSERT_EQ(w, 5);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(decodedAt(rgba, w, x, y), pngtest::pixelOf(record, x, y)) << "at " << x << ", " << y;

    CPngLoad reader;
    ASSERT_GT(reader.PngOpen(path.c_str()), 0);
    EXPECT_TRUE(pngtest::sameRecords(record, *reader.GetRecord()));
}

TEST(PngSaveRecord, WritesSignificantBitsOnlyWhenTheyAreNotAllEight)
{
    testpic::TempDir dir;
    auto record = pngtest::makeRecord(2, 2, 24, false, [](int x, int y) { return uint32_t(x * 8 + y * 16); });
    CPngLoad writer;
    ASSERT_EQ(writer.PngSaveRecord(dir.file("eight.png").c_str(), record), 0);
    record.significantBits() = {5, 6, 5, 8, 8};
    ASSERT_EQ(writer.PngSaveRecord(dir.file("fewer.png").c_str(), record), 0);
    EXPECT_FALSE(pngtest::hasChunk(testpic::readFileBytes(dir.file("eight.png")), "sBIT"));
    EXPECT_TRUE(pngtest::hasChunk(testpic::readFileBytes(dir.file("fewer.png")), "sBIT"));
}

TEST(PngSaveRecord, RefusesRecordsWhoseDepthAndAlphaDisagree)
{
    testpic::TempDir dir;
    struct Case {
        const char* name;
        core::PngRecord record;
    };
    Case cases[] = {
        {"24 bits with alpha", core::PngRecord::allocate(2, 2, 24, true)},
        {"32 bits without alpha", core::PngRecord::allocate(2, 2, 32, false)},
        {"empty", core::PngRecord{}},
    };
    CPngLoad writer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("refused.png");
        EXPECT_EQ(writer.PngSaveRecord(path.c_str(), c.record), -1);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST(PngSave, RefusesOtherDepthsAndUnwritablePaths)
{
    testpic::TempDir dir;
    CPngLoad writer;
    const auto grey = testpic::make(4, 4, 8, testpic::greyPalette());
    EXPECT_EQ(writer.PngSave(dir.file("grey.png").c_str(), grey), -1);
    EXPECT_EQ(writer.PngSave(dir.file("null.png").c_str(), core::Picture{}), -1);
    EXPECT_EQ(writer.PngSave(dir.file("no/such/folder.png").c_str(), testpic::photoLike(3, 3)), -1);
    EXPECT_EQ(writer.PngSave(nullptr, testpic::photoLike(3, 3)), -1);
}

} // namespace
