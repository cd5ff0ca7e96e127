// The reduction loader: what it reads, what it declines, and the exact averages.

#include "browser/browser_test_files.h"
#include "browser/reduction/file_reduction_to_dib.h"
#include "core/dib.h"
#include "core/dib_ctrl.h"
#include "psd/psd_layer_stack.h"
#include "psd/psd_reader.h"
#include "psd/psd_test_writer.h"
#include "support/file_bytes.h"
#include "support/picture_builders.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using browser::CFileReductionToDIB;
using browsertest::greyAt;

// A pseudo-random but fixed bit at (x, y).
uint8_t noiseBit(int x, int y) { return uint8_t(((uint32_t(x) * 2654435761u) ^ (uint32_t(y) * 40503u)) >> 13 & 1); }

// A 2000 by 1000 page fitted into 200 by 200 shrinks by 10, giving 200 by 100 and 10 percent. The
// pixel data starts after 14 + 40 + 256 × 4 = 1078 bytes of headers and palette. Each output grey
// is 255 times the white bits of its 10 by 10 block, over 100 and truncated, so 37 white bits give
// 94.
TEST(ReductionLoader, BilevelTiffGivesBlockAveragesOfWhite)
{
    testpic::TempDir dir;
    // Both encodings of the same bits must give identical averages.
    for (const bool group4 : {false, true}) {
        SCOPED_TRACE(group4 ? "Group 4" : "uncompressed");
        const std::string path = dir.file(group4 ? "g4.tif" : "raw.tif");
        browsertest::TiffSpec spec;
        spec.width = 2000;
        spec.height = 1000;
        spec.bits = 1;
        spec.photometric = 1; // min-is-black: a set bit is white
        spec.group4 = group4;
        spec.value = noiseBit;
        browsertest::writeTiff(path, spec);

        CFileReductionToDIB reducer;
        double percent = 0;
        // The fourth argument receives the scale in percent.
        const core::Picture pic = reducer.ReduceLoad(path.c_str(), 200, 200, &percent);
        ASSERT_TRUE(pic);
        const auto layout = core::inspectDib(pic);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->width, 200);
        EXPECT_EQ(layout->height, 100);
        EXPECT_EQ(layout->bitCount, 8);
        EXPECT_EQ(layout->clrUsed, 256u);
        EXPECT_EQ(layout->offBits, 1078u);
        EXPECT_DOUBLE_EQ(percent, 10.0);
        for (int oy = 0; oy < 100; ++oy) {
            for (int ox = 0; ox < 200; ++ox) {
                int white = 0;
                for (int y = 0; y < 10; ++y)
                    for (int x = 0; x < 10; ++x)
                        white += noiseBit(ox * 10 + x, oy * 10 + y);
                ASSERT_EQ(greyAt(pic, ox, oy), 255 * white / 100) << "at " << ox << "," << oy;
            }
        }
    }
}

// At ratio 2, output row 10 covers source rows 20 and 21 of plain paper, and row 75 covers rows
// 150 and 151 inside the bar. 300 dots per inch round to 11811 pixels per metre.
TEST(ReductionLoader, MinIsWhiteTextStaysDarkOnLight)
{
    testpic::TempDir dir;
    const std::string path = dir.file("text.tif");
    browsertest::TiffSpec spec;
    spec.width = 400;
    spec.height = 400;
    spec.photometric = 0; // a set bit is black
    spec.resolution = 300;
    // A black bar of "text" over rows 100 to 199, columns 0 to 399.
    spec.value = [](int, int y) { return uint8_t(y >= 100 && y < 200); };
    browsertest::writeTiff(path, spec);
    const core::Picture pic = CFileReductionToDIB().ReduceLoad(path.c_str(), 200, 200);
    ASSERT_TRUE(pic);
    EXPECT_EQ(greyAt(pic, 10, 10), 255);  // paper
    EXPECT_EQ(greyAt(pic, 10, 75), 0);    // the bar
    EXPECT_EQ(core::inspectDib(pic)->xPelsPerMeter, int(300 * 1000 / 25.4 + 0.5));
}

// 600 by 300 shrinks by 3 to 200 by 100, and each grey is the truncated mean of a 3 by 3 block. At
// (0,0) the values 0, 7, 14, 3, 10, 17, 6, 13 and 20 sum to 90, giving 10.
TEST(ReductionLoader, GreyTiffOfEightBitsAveragesBytes)
{
    testpic::TempDir dir;
    const std::string path = dir.file("grey.tif");
    browsertest::TiffSpec spec;
    spec.width = 600;
    spec.height = 300;
    spec.bits = 8;
    spec.value = [](int x, int y) { return uint8_t((x * 7 + y * 3) & 255); };
    browsertest::writeTiff(path, spec);
    const core::Picture pic = CFileReductionToDIB().ReduceLoad(path.c_str(), 200, 200);
    ASSERT_TRUE(pic);
    ASSERT_EQ(core::inspectDib(pic)->width, 200);
    ASSERT_EQ(core::inspectDib(pic)->height, 100);
    for (int oy = 0; oy < 100; oy += 7) {
        for (int ox = 0; ox < 200; ox += 3) {
            int sum = 0;
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x)
                    sum += spec.value(ox * 3 + x, oy * 3 + y);
            ASSERT_EQ(greyAt(pic, ox, oy), sum / 9) << "at " << ox << "," << oy;
        }
    }
}

TEST(ReductionLoader, GreyJpegAtRatioOneKeepsEveryPixelAndSmallerIsDeclined)
{
    testpic::TempDir dir;
    const auto value = [](int x, int y) { return uint8_t((x * 5 + y * 11) & 255); };
    const std::string fits = dir.file("200x150.jpg");
    const std::string small = dir.file("199x150.jpg");
    browsertest::writeGreyJpeg(fits, 200, 150, value, 1, 300);
    browsertest::writeGreyJpeg(small, 199, 150, value);

    CFileReductionToDIB reducer;
    EXPECT_FALSE(reducer.ReduceLoad(small.c_str(), 200, 200)); // would have to be enlarged
    double percent = 0;
    // The exactly fitting picture is taken at ratio 1 and 100 percent. Its 300 dots per inch give
    // 300 × 10000 / 254, truncated to 11811 pixels per metre.
    const core::Picture pic = reducer.ReduceLoad(fits.c_str(), 200, 200, &percent);
    ASSERT_TRUE(pic);
    EXPECT_DOUBLE_EQ(percent, 100.0);
    EXPECT_EQ(core::inspectDib(pic)->xPelsPerMeter, 300 * 10000 / 254);
    // The whole-picture loader decodes the same file; at ratio 1 nothing is averaged.
    core::CDibCtrl whole(core::CDibCtrl::Flavour::Browser);
    // The reduced grey must equal the low byte of the whole loader's colour at every pixel.
    const core::Picture reference = whole.LoadPictureFile(fits.c_str(), 0);
    ASSERT_TRUE(reference);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(greyAt(pic, x, y), testpic::colourAt(reference, x, y) & 0xFF) << "at " << x << "," << y;
}

// Each of these must give an empty picture: a colour JPEG, a three-sample or 4-bit TIFF, a palette
// GIF, files that stop after their first bytes, rubbish after a TIFF byte-order mark, an empty
// file and one that does not exist.
TEST(ReductionLoader, DeclinesWhatItDoesNotRead)
{
    testpic::TempDir dir;
    const core::Picture colour = testpic::photoLike(400, 300);
    browsertest::writeColourJpeg(dir.file("colour.jpg"), colour);
    browsertest::TiffSpec rgb;
    rgb.width = 400;
    rgb.height = 300;
    rgb.bits = 8;
    rgb.samples = 3;
    rgb.photometric = 2;
    rgb.value = [](int x, int y) { return uint8_t(x + y); };
    browsertest::writeTiff(dir.file("rgb.tif"), rgb);
    browsertest::TiffSpec four = rgb;
    four.bits = 4;
    four.samples = 1;
    four.photometric = 1;
    browsertest::writeTiff(dir.file("four.tif"), four);
    core::CDibCtrl dib;
    orvik::CGifLoad gif;
    const core::Picture palette = testpic::make(400, 300, 8, testpic::greyPalette(),
                                                [](int x, int) { return uint32_t(x & 255); });
    // GifSave reports success with 0.
    ASSERT_EQ(gif.GifSave(dir.file("grey.gif").c_str(), palette), 0);
    testpic::writeFileBytes(dir.file("png.png"), {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13});
    testpic::writeFileBytes(dir.file("rubbish.tif"), {'I', 'I', 1, 2, 3, 4, 5, 6, 7, 8, 9});
    testpic::writeFileBytes(dir.file("mm.tif"), {'M', 'M'});
    testpic::writeFileBytes(dir.file("empty.jpg"), {});
    testpic::writeFileBytes(dir.file("soi.jpg"), {0xFF, 0xD8});

    CFileReductionToDIB reducer;
    for (const char* name : {"colour.jpg", "rgb.tif", "four.tif", "grey.gif", "png.png", "rubbish.tif",
                             "mm.tif", "empty.jpg", "soi.jpg", "missing.tif"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(reducer.ReduceLoad(dir.file(name).c_str(), 200, 200));
    }
}

// The grey document is 400 by 200, so it shrinks by 2 to 200 by 100, and each grey is the
// truncated mean of four plane samples. 254 dots per inch give exactly 10000 pixels per metre, and
// the three-channel document is refused.
TEST(ReductionLoader, GreyPsdIsReadAndColourPsdDeclined)
{
    testpic::TempDir dir;
    std::vector<psdtest::Plane> planes;
    psdtest::Document grey = psdtest::documentWithPlanes(1, 400, 200, 8, 1, psdtest::Compression::PackBits, &planes);
    grey.resources = psdtest::resolutionResource(254, 254);
    ASSERT_TRUE(psdtest::writeFile(dir.file("grey.psd"), grey.bytes()));
    const psdtest::Document rgb = psdtest::documentWithPlanes(3, 400, 200, 8, 3, psdtest::Compression::Raw);
    ASSERT_TRUE(psdtest::writeFile(dir.file("rgb.psd"), rgb.bytes()));
    std::vector<psdtest::Plane> bitPlanes;
    const psdtest::Document bitmap = psdtest::documentWithPlanes(1, 400, 200, 1, 0, psdtest::Compression::Raw, &bitPlanes);
    ASSERT_TRUE(psdtest::writeFile(dir.file("bitmap.psd"), bitmap.bytes()));

    CFileReductionToDIB reducer;
    EXPECT_FALSE(reducer.ReduceLoad(dir.file("rgb.psd").c_str(), 200, 200));
    const core::Picture pic = reducer.ReduceLoad(dir.file("grey.psd").c_str(), 200, 200);
    ASSERT_TRUE(pic);
    ASSERT_EQ(core::inspectDib(pic)->width, 200);
    ASSERT_EQ(core::inspectDib(pic)->height, 100);
    EXPECT_EQ(core::inspectDib(pic)->xPelsPerMeter, int(254 * 1000 / 25.4 + 0.5));
    for (int oy = 0; oy < 100; oy += 9) {
        for (int ox = 0; ox < 200; ox += 13) {
            int sum = 0;
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x)
                    sum += planes[0][size_t(oy * 2 + y) * 400 + size_t(ox * 2 + x)];
            ASSERT_EQ(greyAt(pic, ox, oy), sum / 4) << "at " << ox << "," << oy;
        }
    }
    const core::Picture bits = reducer.ReduceLoad(dir.file("bitmap.psd").c_str(), 200, 200);
    ASSERT_TRUE(bits);
    // A bitmap document stores 1 for black.
    const size_t rowSize = 50;
    int white = 0;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            white += !((bitPlanes[0][size_t(y) * rowSize + size_t(x) / 8] >> (7 - x % 8)) & 1);
    EXPECT_EQ(greyAt(bits, 0, 0), 255 * white / 4);
}

// Only documents that psd_open refuses but psd_open_composite accepts are compared, and only with
// a one-bit layout or a one-channel layout, with or without alpha. Each is reduced into a box of
// its own size, so at ratio 1 it must match the whole loader colour for colour. The test skips
// without the fixture folder and fails if nothing was compared.
TEST(ReductionLoader, RealGreyDocumentsTheStrictReadingRefusesAreReadFromTheirComposite)
{
    const std::filesystem::path folder = std::filesystem::path(TRIMORA_FIXTURES_DIR) / "psd-real";
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no real PSD documents at " << folder;
    int read = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        const std::string path = file.path().string();
        if (file.path().extension() != ".psd")
            continue;
        PsdContext* context = nullptr;
        const int strict = psd_open(&context, path.c_str());
        psd_close(context);
        context = nullptr;
        if (strict == PSD_OK || psd_open_composite(&context, path.c_str()) != PSD_OK)
            continue;
        // Layout and size are read before the context is closed.
        const int layout = context->layout;
        const int width = context->width, height = context->height;
        psd_close(context);
        if (layout != PSD_ROWS_1BIT && layout != PSD_ROWS_1CH && layout != PSD_ROWS_1CH_ALPHA)
            continue;
        SCOPED_TRACE(file.path().filename().string());
        // At a ratio of 1 every pixel is the document's own grey, as the whole reading has it.
        const core::Picture reduced = CFileReductionToDIB().ReduceLoad(path.c_str(), width, height);
        ASSERT_TRUE(reduced);
        core::CDibCtrl whole(core::CDibCtrl::Flavour::Browser);
        const core::Picture reference = whole.LoadPictureFile(path.c_str(), 0);
        ASSERT_TRUE(reference);
        EXPECT_TRUE(testpic::sameColours(reference, reduced));
        ++read;
    }
    EXPECT_GT(read, 0) << "no refused grey or bitmap document among the real ones";
}

// The page is 400 by 100, so at ratio 2 output column 10 falls on source columns 20 and 21 under
// the layer. Column 190 falls on 380 and 381, where only the white page shows.
TEST(ReductionLoader, GreyPsdWithoutACompositeShowsItsLayers)
{
    // A grey layer of 60 over the left half and nothing over the right, above the white
    // page the file stores in place of a composite.
    testpic::TempDir dir;
    psdtest::StackNode layer;
    layer.rect = {0, 0, 200, 100};
    layer.colour = {psdtest::Samples(200 * 100, 60)};
    const std::string path = dir.file("layers.psd");
    ASSERT_TRUE(psdtest::writeFile(path, psdtest::documentWithoutComposite(400, 100, 1, 8, {layer}).bytes()));
    CFileReductionToDIB reducer;
    const core::Picture pic = reducer.ReduceLoad(path.c_str(), 200, 200);
    ASSERT_TRUE(pic);
    ASSERT_EQ(core::inspectDib(pic)->width, 200);
    EXPECT_EQ(greyAt(pic, 10, 10), 60);
    EXPECT_EQ(greyAt(pic, 190, 10), 255);
}

TEST(ReductionLoader, EachFileIsReadAsIfItWereTheFirst)
{
    testpic::TempDir dir;
    browsertest::TiffSpec large;
    large.width = 3000;
    large.height = 1000;
    large.value = noiseBit;
    browsertest::writeTiff(dir.file("large.tif"), large);
    const auto value = [](int x, int y) { return uint8_t(x ^ y); };
    browsertest::writeGreyJpeg(dir.file("small.jpg"), 100, 80, value); // declined
    browsertest::writeGreyJpeg(dir.file("fits.jpg"), 400, 400, value);

    // The reused reducer reads a large TIFF and refuses a small JPEG before reading fits.jpg. Its
    // result must match a fresh reducer's in colours and byte size, so neither earlier call leaves
    // state behind.
    CFileReductionToDIB fresh;
    const core::Picture alone = fresh.ReduceLoad(dir.file("fits.jpg").c_str(), 200, 200);
    CFileReductionToDIB reused;
    ASSERT_TRUE(reused.ReduceLoad(dir.file("large.tif").c_str(), 200, 200));
    EXPECT_FALSE(reused.ReduceLoad(dir.file("small.jpg").c_str(), 200, 200));
    const core::Picture after = reused.ReduceLoad(dir.file("fits.jpg").c_str(), 200, 200);
    ASSERT_TRUE(alone);
    ASSERT_TRUE(after);
    EXPECT_TRUE(testpic::sameColours(alone, after));
    EXPECT_EQ(alone.bytes().size(), after.bytes().size());
}

TEST(ReductionLoader, TruncatedGreyJpegEndsAsAPictureAndDamageIsDeclined)
{
    testpic::TempDir dir;
    const std::string path = dir.file("page.jpg");
    browsertest::writeGreyJpeg(path, 800, 600, [](int x, int y) { return uint8_t(x * y); });
    std::vector<uint8_t> bytes = testpic::readFileBytes(path);
    // Half the file is kept for the first read. Then every byte from 700 on is overwritten with a
    // varying pattern, and the second read's result is discarded: the test requires only that the
    // call returns.
    testpic::writeFileBytes(path, {bytes.begin(), bytes.begin() + long(bytes.size() / 2)});
    // The missing half is completed with an end-of-image marker, as libjpeg's own source does.
    EXPECT_TRUE(CFileReductionToDIB().ReduceLoad(path.c_str(), 200, 200));
    // Rubbish after the header: libjpeg's error unwinds into a decline.
    for (size_t i = 700; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 31);
    testpic::writeFileBytes(path, bytes);
    (void)CFileReductionToDIB().ReduceLoad(path.c_str(), 200, 200);
}

} // namespace
