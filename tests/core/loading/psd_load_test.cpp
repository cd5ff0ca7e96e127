// PSD documents through the picture loader: row kinds, conversions, padding, resolution.
#include "core/dib.h"
#include "core/loading/loader_fixture.h"
#include "psd/png_reference.h"
#include "psd/psd_test_writer.h"
#include "support/picture_builders.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using core::Picture;
using loadtest::Loader;
using Messages = std::vector<std::string>;

namespace {

Picture loadDocument(const psdtest::Document& doc, Loader& loader)
{
    testpic::TempDir dir;
    const std::string path = dir.file("doc.psd");
    EXPECT_TRUE(psdtest::writeFile(path, doc.bytes()));
    return loader.ctrl.LoadPictureFile(path.c_str(), 0);
}

TEST(PsdLoad, CmykBecomesColourWithWhitePadding)
{
    // Three pixels, inks stored inverted (255 = none): no ink, full cyan, half black.
    psdtest::Document doc;
    doc.channels = 4;
    doc.mode = 4;
    doc.width = 3;
    doc.height = 1;
    const std::vector<psdtest::Plane> planes = {{255, 0, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 128}};
    doc.image = psdtest::imageData(psdtest::Compression::Raw, planes, 3, 1, 8);
    Loader loader;
    Picture pic = loadDocument(doc, loader);
    ASSERT_TRUE(pic);
    const auto l = core::inspectDib(pic);
    EXPECT_EQ(l->bitCount, 24);
    EXPECT_EQ(l->offBits, 1078u); // palette room always counted
    EXPECT_EQ(testpic::colourAt(pic, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(testpic::colourAt(pic, 1, 0), 0x00FFFFu);
    EXPECT_EQ(testpic::colourAt(pic, 2, 0), 0x808080u);
    const uint8_t* row = l->row(0);
    EXPECT_EQ(row[9], 255);
    EXPECT_EQ(row[10], 255);
    EXPECT_EQ(row[11], 255);
}

TEST(PsdLoad, RowKindsKeepTheirPixelsAndResolution)
{
    struct Case { const char* what; uint16_t channels, depth, mode; int bits; };
    const Case cases[] = {
        {"bitmap", 1, 1, 0, 1}, {"grey", 1, 8, 1, 8}, {"grey with alpha", 2, 8, 1, 8},
        {"rgb", 3, 8, 3, 24}, {"rgb with alpha", 4, 8, 3, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<psdtest::Plane> planes;
        psdtest::Document doc = psdtest::documentWithPlanes(c.channels, 11, 3, c.depth, c.mode,
                                                            psdtest::Compression::PackBits, &planes);
        doc.resources = psdtest::resolutionResource(72, 72);
        if (c.channels == 2 || c.channels == 4)
            doc.resources = psdtest::join({doc.resources, psdtest::alphaNamesResource({"Alpha 1"})});
        Loader loader;
        Picture pic = loadDocument(doc, loader);
        ASSERT_TRUE(pic) << (loader.messages.empty() ? "" : loader.messages[0]);
        const auto l = core::inspectDib(pic);
        EXPECT_EQ(l->bitCount, c.bits);
        EXPECT_EQ(l->xPelsPerMeter, 2834); // 72 / 25.4 x 1000, truncated
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 11; ++x) {
                const uint8_t* r = planes[0].data() + size_t(y) * psdtest::rowBytes(11, c.depth);
                uint32_t expected;
                if (c.bits == 1)
                    expected = ((r[x / 8] >> (7 - x % 8)) & 1) ? 0 : 0xFFFFFF; // 1 is black in the file
                else if (c.bits == 8)
                    expected = r[x] * 0x010101u;
                else
                    expected = (uint32_t(r[x]) << 16) | (uint32_t(planes[1][size_t(y) * 11 + x]) << 8) |
                               planes[2][size_t(y) * 11 + x];
                ASSERT_EQ(testpic::colourAt(pic, x, y), expected) << "at (" << x << ", " << y << ")";
            }
    }
}

TEST(PsdLoad, RefusedDocumentGivesTheOpenMessage)
{
    psdtest::Document doc = psdtest::documentWithPlanes(3, 4, 4, 16, 3, psdtest::Compression::Raw);
    Loader loader;
    EXPECT_FALSE(loadDocument(doc, loader));
    EXPECT_EQ(loader.messages, Messages{"PsdOpen: ファイルアクセスエラー"});
}

// Real documents: a few simple ones agree with another program's reading exactly.
TEST(PsdLoad, RealDocumentsAgreeWithTheirReferences)
{
    const std::filesystem::path folder = std::filesystem::path(TRIMORA_FIXTURES_DIR) / "psd-real";
    if (!std::filesystem::exists(folder / "manifest.tsv"))
        GTEST_SKIP() << "no real PSD files at " << folder;
    for (const char* name : {"4x4_8bit_rgb", "4x4_8bit_grayscale", "4x4_1bit_bitmap", "1layer"}) {
        SCOPED_TRACE(name);
        Loader loader;
        Picture pic = loader.ctrl.LoadPictureFile((folder / (std::string(name) + ".psd")).c_str(), 0);
        ASSERT_TRUE(pic);
        psdtest::RgbaImage ref;
        ASSERT_TRUE(psdtest::readPngAsRgba((folder / (std::string(name) + ".ref.png")).string(), ref));
        const auto l = core::inspectDib(pic);
        ASSERT_EQ(l->width, ref.width);
        ASSERT_EQ(l->height, ref.height);
        for (int y = 0; y < ref.height; ++y)
            for (int x = 0; x < ref.width; ++x) {
                const uint8_t* e = ref.at(x, y);
                const uint32_t expected = (uint32_t(e[0]) << 16) | (uint32_t(e[1]) << 8) | e[2];
                ASSERT_EQ(testpic::colourAt(pic, x, y), expected) << "at (" << x << ", " << y << ")";
            }
    }
}

} // namespace
