// Grey PNG files (colour type 0) of every depth, written by libpng and ImageMagick: read
// as 8-bit grey pictures, or with a transparent grey as records with alpha, sample for
// sample as ImageMagick reads them.
#include "core/dib.h"
#include "core/dib_ctrl.h"
#include "core/png/png_load.h"
#include "grey_png_sources.h"
#include "record_builders.h"
#include "support/picture_builders.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using pngtest::GreySource;
using pngtest::kGreyHeight;
using pngtest::kGreyWidth;

TEST(GreyPng, OpensAsImageMagickReadsIt)
{
    testpic::TempDir dir;
    const std::vector<GreySource> sources = pngtest::writeGreySources(dir.path().string());
    if (!pngtest::haveImageMagick())
        GTEST_SKIP() << "no ImageMagick to compare with";
    ASSERT_EQ(sources.size(), 20u);
    for (const GreySource& source : sources) {
        SCOPED_TRACE(source.name);
        std::vector<std::string> messages;
        auto record = [&messages](std::string_view text) { messages.emplace_back(text); };
        const int tolerance = pngtest::greyTolerance(source.depth);
        core::CDibCtrl dib;
        dib.setReporter(record);
        dib.SetPngBackground(0xFFFFFF);
        const core::Picture pic = dib.LoadPictureFile(source.path.c_str(), 0);
        const auto layout = core::inspectDib(pic);
        ASSERT_TRUE(layout) << (messages.empty() ? "" : messages.front());
        EXPECT_EQ(layout->width, kGreyWidth);
        EXPECT_EQ(layout->height, kGreyHeight);
        EXPECT_TRUE(messages.empty());

        core::CPngLoad png(record);
        ASSERT_GT(png.PngOpen(source.path.c_str()), 0);
        const core::PngRecord& r = *png.GetRecord();
        if (!source.transparent) {
            // As a grey JPEG is: 8 bits, a grey ramp for palette, the levels as indices.
            ASSERT_EQ(layout->bitCount, 8);
            ASSERT_EQ(layout->paletteEntries, 256u);
            for (uint32_t i = 0; i < 256; ++i) {
                uint8_t b, g, red;
                layout->paletteEntry(i, b, g, red);
                ASSERT_TRUE(b == i && g == i && red == i) << "palette entry " << i;
            }
            EXPECT_EQ(r.bitsPerPixel(), 8);
            EXPECT_EQ(r.alpha(), 0);
            const std::vector<uint8_t> grey = pngtest::imageMagickSamples(source.path, "gray", dir.path().string());
            ASSERT_EQ(grey.size(), size_t(kGreyWidth * kGreyHeight));
            for (int y = 0; y < kGreyHeight; ++y)
                for (int x = 0; x < kGreyWidth; ++x)
                    ASSERT_NEAR(int(testpic::pixel(pic, x, y)), int(grey[size_t(y * kGreyWidth + x)]), tolerance)
                        << "at " << x << "," << y;
            // Taken over whole, the record's picture is the picture the loader gives.
            const core::Picture taken = png.TakePicture(core::CPngLoad::AlphaMode::Drop, 0);
            EXPECT_TRUE(std::ranges::equal(taken.bytes(), pic.bytes()));
            continue;
        }
        // With a transparent grey: a record with alpha, flattened over the background.
        EXPECT_EQ(r.bitsPerPixel(), 32);
        EXPECT_EQ(r.alpha(), 1);
        const std::vector<uint8_t> rgba = pngtest::imageMagickSamples(source.path, "rgba", dir.path().string());
        ASSERT_EQ(rgba.size(), size_t(kGreyWidth * kGreyHeight * 4));
        int transparent = 0;
        for (int y = 0; y < kGreyHeight; ++y)
            for (int x = 0; x < kGreyWidth; ++x) {
                const uint8_t* m = &rgba[size_t(y * kGreyWidth + x) * 4];
                const uint32_t ours = pngtest::pixelOf(r, x, y);
                ASSERT_EQ(ours >> 24, m[3]) << "alpha at " << x << "," << y;
                ASSERT_NEAR(int(ours & 0xFF), int(m[0]), tolerance) << "at " << x << "," << y;
                ASSERT_TRUE((ours & 0xFF) == (ours >> 8 & 0xFF) && (ours & 0xFF) == (ours >> 16 & 0xFF));
                const uint32_t flat = testpic::colourAt(pic, x, y);
                EXPECT_EQ(flat, m[3] == 0 ? 0xFFFFFFu : (ours & 0xFFFFFFu));
                transparent += m[3] == 0;
            }
        EXPECT_GT(transparent, 0);
    }
}

} // namespace
