#include "core/colorref.h"
#include "core/dib.h"
#include "core/png/png_load.h"
#include "png_test_files.h"
#include "record_builders.h"
#include "support/picture_builders.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <vector>

using core::CPngLoad;

namespace {

// floor(v x w / 255) by counting, the obviously-right way.
int slowTerm(int v, int w)
{
    int q = 0;
    while ((q + 1) * 255 <= v * w)
        ++q;
    return q;
}

uint32_t blended(uint32_t argb, core::COLORREF background)
{
    const int a = int(argb >> 24);
    const int c[3] = {int(argb & 255), int((argb >> 8) & 255), int((argb >> 16) & 255)};
    const int bg[3] = {core::blueOf(background), core::greenOf(background), core::redOf(background)};
    uint32_t out = 0;
    for (int k = 0; k < 3; ++k)
        out |= uint32_t(slowTerm(bg[k], 255 - a) + slowTerm(c[k], a)) << (8 * k);
    return out;
}

TEST(RecordToPicture, BlendsEveryAlphaOverTheBackgroundWithBothTermsTruncated)
{
    // Alpha runs through all 256 values along x; three colour and background pairs.
    const core::COLORREF backgrounds[] = {core::rgb(200, 13, 255), 0xFFFFFF, 0};
    const auto record = pngtest::makeRecord(256, 3, 32, true, [](int x, int y) {
        const uint32_t colours[] = {0x651FFA, 0x000000, 0xFFFFFF};
        return colours[y] | (uint32_t(x) << 24);
    });
    for (core::COLORREF bg : backgrounds) {
        SCOPED_TRACE(bg);
        const core::Picture pic = CPngLoad::RecordToPicture(record, CPngLoad::AlphaMode::Blend, bg);
        ASSERT_TRUE(pic);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 256; ++x)
                ASSERT_EQ(testpic::pixel(pic, x, y), blended(pngtest::pixelOf(record, x, y), bg))
                    << "at " << x << ", " << y;
    }
}

TEST(RecordToPicture, AHalfAlphaPixelTruncatesEachTermOnItsOwn)
{
    // Background red 200 under red 101 at alpha 128: 200 x 127 / 255 = 99.6 and
    // 101 x 128 / 255 = 50.7 give 99 + 50 = 149, where rounding the sum would give 150.
    const auto record = pngtest::makeRecord(1, 1, 32, true, [](int, int) { return 0x80650000u; });
    const core::Picture pic = CPngLoad::RecordToPicture(record, CPngLoad::AlphaMode::Blend, core::rgb(200, 0, 0));
    EXPECT_EQ(testpic::pixel(pic, 0, 0), 149u << 16);
}

TEST(RecordToPicture, DropModeDropsAlphaAndRecordsWithoutAlphaAreCopied)
{
    const auto rgba = pngtest::makeRecord(3, 2, 32, true, [](int x, int y) { return 0x10203040u * uint32_t(x + 1) + uint32_t(y); });
    const auto rgb = pngtest::makeRecord(3, 2, 24, false, [](int x, int y) { return 0x00010203u * uint32_t(x + 5 * y); });
    const core::Picture dropped = CPngLoad::RecordToPicture(rgba, CPngLoad::AlphaMode::Drop, 0xFFFFFF);
    const core::Picture copied = CPngLoad::RecordToPicture(rgb, CPngLoad::AlphaMode::Blend, 0xFFFFFF);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(testpic::pixel(dropped, x, y), pngtest::pixelOf(rgba, x, y) & 0xFFFFFF);
            EXPECT_EQ(testpic::pixel(copied, x, y), pngtest::pixelOf(rgb, x, y));
        }
}

TEST(PngLoad, WritesAPlainHeaderAndBlendsOverTheBackground)
{
    testpic::TempDir dir;
    pngtest::PngImage image;
    image.width = 3;
    image.height = 1;
    image.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    // Transparent, opaque, half transparent.
    image.rows = {10, 20, 30, 0, 10, 20, 30, 255, 101, 0, 0, 128};
    const std::string path = dir.file("a.png");
    testpic::writeFileBytes(path, pngtest::encode(image));

    CPngLoad loader([](std::string_view) {});
    const int64_t size = loader.PngOpen(path.c_str());
    ASSERT_EQ(size, 12 + 54);
    std::vector<uint8_t> buffer(size_t(size) + 8, 0xEE);
    EXPECT_EQ(loader.PngLoad(std::span(buffer).first(size_t(size) - 1), 0xFFFFFF), -1);
    ASSERT_EQ(loader.PngLoad(buffer, core::rgb(200, 255, 255)), 0);
    const core::Picture pic = core::Picture::fromBytes(std::span(buffer).first(size_t(size)));
    const auto layout = core::inspectDib(pic);
    ASSERT_TRUE(layout);
    const uint8_t* b = buffer.data();
    EXPECT_EQ(core::readLe32(b + core::dib_field::bfSize), uint32_t(size));
    EXPECT_EQ(core::readLe32(b + core::dib_field::bfOffBits), 54u);
    EXPECT_EQ(layout->bitCount, 24);
    EXPECT_EQ(layout->sizeImage, uint32_t(size - 54));
    EXPECT_EQ(layout->xPelsPerMeter, 0);
    EXPECT_EQ(layout->clrUsed, 0u);
    EXPECT_EQ(core::readLe32(b + core::dib_field::biClrImportant), 0u);
    EXPECT_EQ(testpic::pixel(pic, 0, 0), 0xC8FFFFu);           // transparent: the background
    EXPECT_EQ(testpic::pixel(pic, 1, 0), 0x0A141Eu);           // opaque: unchanged
    EXPECT_EQ(testpic::pixel(pic, 2, 0), 0x957F7Fu);           // 99 + 50 red, 127 + 0 green and blue
    EXPECT_EQ(buffer[size_t(size)], 0xEE) << "wrote past the picture";

    // The same picture as a new block.
    EXPECT_TRUE(testpic::sameColours(pic, loader.PngLoadNew(core::rgb(200, 255, 255))));
}

TEST(PngLoad, WithoutARecordGivesMinusOne)
{
    CPngLoad loader;
    std::vector<uint8_t> buffer(100);
    EXPECT_EQ(loader.PngLoad(buffer, 0), -1);
    EXPECT_FALSE(loader.PngLoadNew(0));
    EXPECT_FALSE(loader.RecordToPicture(CPngLoad::AlphaMode::Blend, 0));
}

} // namespace
