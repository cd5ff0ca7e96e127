#include "core/dib.h"
#include "core/imaging/codec_loads.h"
#include "core/orvik32.h"
#include "support/file_bytes.h"
#include "support/picture_builders.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

using core::Picture;
using codectest::loadJpeg;
using testpic::depthOf;

namespace {

// Peak signal-to-noise ratio of the colours, in dB.
double psnr(const Picture& expected, const Picture& actual)
{
    const auto e = core::inspectDib(expected);
    double sum = 0;
    for (int y = 0; y < e->height; ++y)
        for (int x = 0; x < e->width; ++x) {
            const uint32_t a = testpic::colourAt(expected, x, y), b = testpic::colourAt(actual, x, y);
            for (int shift = 0; shift < 24; shift += 8) {
                const double d = double((a >> shift) & 255) - double((b >> shift) & 255);
                sum += d * d;
            }
        }
    const double mse = sum / (3.0 * e->width * e->height);
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

uint32_t smooth555(int x, int y) { return uint32_t((x / 3) | ((y / 2) << 5) | (((x + y) / 6) << 10)) & 0x7FFF; }

TEST(JpegCodec, RoundTripsKeepTheLookAndTheNaturalDepth)
{
    struct Case { const char* name; Picture picture; int readDepth; };
    const std::vector<Case> cases = {
        {"24-bit photo", testpic::photoLike(96, 64), 24},
        {"16-bit gradient", testpic::make(90, 60, 16, {}, smooth555), 24},
        {"8-bit colour palette", testpic::make(64, 48, 8, {0x204060, 0x406080, 0x6080A0, 0x80A0C0},
                                               [](int x, int y) { return uint32_t(x / 16 + y / 24 * 2) % 4; }), 24},
        {"8-bit grey", testpic::make(70, 50, 8, testpic::greyPalette(),
                                     [](int x, int y) { return uint32_t(x * 2 + y) % 256; }), 8},
    };
    testpic::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("rt.jpg");
        orvik::CJpgLoad codec;
        ASSERT_EQ(codec.JpgSave(path.c_str(), c.picture), 0);
        const Picture back = loadJpeg(path);
        ASSERT_TRUE(back);
        EXPECT_EQ(depthOf(back), c.readDepth);
        EXPECT_GE(psnr(c.picture, back), 35.0);
        if (c.readDepth == 8) {
            const auto l = core::inspectDib(back);
            EXPECT_EQ(l->clrUsed, 256u);
            EXPECT_EQ(core::readLe32(back.data() + core::dib_field::biClrImportant), 256u);
            EXPECT_EQ(l->paletteEntries, 256u);
            EXPECT_EQ(testpic::colourAt(back, 0, 0), 0x010101u * testpic::pixel(back, 0, 0));
        }
    }
}

TEST(JpegCodec, ResolutionIsWrittenInDotsPerInch)
{
    testpic::TempDir dir;
    const std::string path = dir.file("dpi.jpg");
    orvik::CJpgLoad codec;
    for (const int32_t ppm : {11811, 3937, 0}) {
        SCOPED_TRACE(ppm);
        ASSERT_EQ(codec.JpgSave(path.c_str(), testpic::make(8, 8, 24, {}, {}, ppm)), 0);
        const Picture back = loadJpeg(path);
        ASSERT_TRUE(back);
        EXPECT_EQ(core::inspectDib(back)->xPelsPerMeter, ppm);
        EXPECT_EQ(core::inspectDib(back)->yPelsPerMeter, ppm);
    }
}

// A JPEG written with libjpeg directly, as other programs write them: four flat 8 x 8
// blocks so that the colours survive compression almost exactly.
struct PeerJpeg {
    const char* name;
    J_COLOR_SPACE inSpace;
    J_COLOR_SPACE fileSpace;
    int components;
    bool adobeMarker;
    std::function<void(int block, JSAMPLE* pixel)> sample; // the stored samples of each block
    int readDepth;
    uint32_t looks[4];                                      // expected colours, 0xRRGGBB
    UINT8 densityUnit = 0;
    UINT16 density = 0;
    int32_t readPelsPerMetre = 0;
};

void writePeer(const std::string& path, const PeerJpeg& p)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = 16;
    cinfo.image_height = 16;
    cinfo.input_components = p.components;
    cinfo.in_color_space = p.inSpace;
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, p.fileSpace);
    jpeg_set_quality(&cinfo, 100, TRUE);
    for (int i = 0; i < cinfo.num_components; ++i)
        cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    cinfo.write_Adobe_marker = p.adobeMarker;
    cinfo.density_unit = p.densityUnit;
    cinfo.X_density = cinfo.Y_density = p.density ? p.density : 1;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(16 * p.components));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            p.sample(x / 8 + 2 * (y / 8), row.data() + x * p.components);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
}

TEST(JpegCodec, FilesOfOtherWritersReadInTheirNaturalDepth)
{
    // Inks per block: cyan, magenta + yellow (red), black, none (white).
    static const uint8_t inks[4][4] = {{255, 0, 0, 0}, {0, 255, 255, 0}, {0, 0, 0, 255}, {0, 0, 0, 0}};
    static const uint32_t rgbLooks[4] = {0x1080F0, 0xF01010, 0x10F010, 0x808080};
    const std::vector<PeerJpeg> peers = {
        {"CMYK, Adobe-inverted", JCS_CMYK, JCS_CMYK, 4, true,
         [](int b, JSAMPLE* p) { for (int i = 0; i < 4; ++i) p[i] = JSAMPLE(255 - inks[b][i]); },
         24, {0x00FFFF, 0xFF0000, 0x000000, 0xFFFFFF}},
        {"CMYK without Adobe marker", JCS_CMYK, JCS_CMYK, 4, false,
         [](int b, JSAMPLE* p) { for (int i = 0; i < 4; ++i) p[i] = inks[b][i]; },
         24, {0x00FFFF, 0xFF0000, 0x000000, 0xFFFFFF}},
        {"YCCK, Adobe-inverted", JCS_CMYK, JCS_YCCK, 4, true,
         [](int b, JSAMPLE* p) { for (int i = 0; i < 4; ++i) p[i] = JSAMPLE(255 - inks[b][i]); },
         24, {0x00FFFF, 0xFF0000, 0x000000, 0xFFFFFF}},
        {"RGB colour space", JCS_RGB, JCS_RGB, 3, false,
         [](int b, JSAMPLE* p) {
             p[0] = JSAMPLE(rgbLooks[b] >> 16);
             p[1] = JSAMPLE(rgbLooks[b] >> 8);
             p[2] = JSAMPLE(rgbLooks[b]);
         },
         24, {0x1080F0, 0xF01010, 0x10F010, 0x808080}},
        {"YCbCr in dots per inch", JCS_RGB, JCS_YCbCr, 3, false,
         [](int b, JSAMPLE* p) {
             p[0] = JSAMPLE(rgbLooks[b] >> 16);
             p[1] = JSAMPLE(rgbLooks[b] >> 8);
             p[2] = JSAMPLE(rgbLooks[b]);
         },
         24, {0x1080F0, 0xF01010, 0x10F010, 0x808080}, 1, 72, 2835},
        {"grey in dots per centimetre", JCS_GRAYSCALE, JCS_GRAYSCALE, 1, false,
         [](int b, JSAMPLE* p) { p[0] = JSAMPLE(40 + 60 * b); },
         8, {0x282828, 0x646464, 0xA0A0A0, 0xDCDCDC}, 2, 118, 11800},
        {"grey without a density unit", JCS_GRAYSCALE, JCS_GRAYSCALE, 1, false,
         [](int b, JSAMPLE* p) { p[0] = JSAMPLE(40 + 60 * b); },
         8, {0x282828, 0x646464, 0xA0A0A0, 0xDCDCDC}, 0, 300, 0},
    };
    testpic::TempDir dir;
    for (const PeerJpeg& p : peers) {
        SCOPED_TRACE(p.name);
        const std::string path = dir.file("peer.jpg");
        writePeer(path, p);
        const Picture back = loadJpeg(path);
        ASSERT_TRUE(back);
        EXPECT_EQ(depthOf(back), p.readDepth);
        for (int b = 0; b < 4; ++b) {
            const uint32_t got = testpic::colourAt(back, 4 + 8 * (b % 2), 4 + 8 * (b / 2));
            for (int shift = 0; shift < 24; shift += 8)
                EXPECT_NEAR(int((got >> shift) & 255), int((p.looks[b] >> shift) & 255), 4)
                    << "block " << b << ": got 0x" << std::hex << got << ", expected 0x" << p.looks[b];
        }
        EXPECT_EQ(core::inspectDib(back)->xPelsPerMeter, p.readPelsPerMetre);
    }
}

// Puts width and height into the first frame header of a JPEG.
std::vector<uint8_t> withDimensions(std::vector<uint8_t> jpeg, uint16_t width, uint16_t height)
{
    for (size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = uint8_t(height >> 8);
            jpeg[i + 6] = uint8_t(height);
            jpeg[i + 7] = uint8_t(width >> 8);
            jpeg[i + 8] = uint8_t(width);
            return jpeg;
        }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

std::vector<uint8_t> progressiveJpeg(const std::string& path, const Picture& pic)
{
    const auto l = core::inspectDib(pic);
    FILE* f = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = JDIMENSION(l->width);
    cinfo.image_height = JDIMENSION(l->height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    for (int y = 0; y < l->height; ++y) {
        JSAMPROW r = const_cast<JSAMPROW>(l->imageRow(y));
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
    return testpic::readFileBytes(path);
}

TEST(JpegCodec, DamagedAndHostileFilesFailCleanly)
{
    testpic::TempDir dir;
    orvik::CJpgLoad codec;
    ASSERT_EQ(codec.JpgSave(dir.file("good.jpg").c_str(), testpic::photoLike(64, 64)), 0);
    const std::vector<uint8_t> baseline = testpic::readFileBytes(dir.file("good.jpg"));
    const std::vector<uint8_t> progressive = progressiveJpeg(dir.file("p.jpg"), testpic::photoLike(64, 64));
    ASSERT_GT(baseline.size(), 1000u);

    struct Case { std::string name; std::vector<uint8_t> bytes; };
    std::vector<Case> cases = {
        {"empty file", {}},
        {"garbage", std::vector<uint8_t>(500, 0xA5)},
        {"start marker only", {0xFF, 0xD8}},
        {"huge declared size", withDimensions(baseline, 65500, 65500)},
        {"zero width", withDimensions(baseline, 0, 64)},
    };
    for (const size_t keep : {size_t(20), baseline.size() / 3, baseline.size() - 40})
        cases.push_back({"baseline truncated to " + std::to_string(keep), {baseline.begin(), baseline.begin() + long(keep)}});
    for (const size_t keep : {progressive.size() / 2, progressive.size() - 30})
        cases.push_back({"progressive truncated to " + std::to_string(keep),
                         {progressive.begin(), progressive.begin() + long(keep)}});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("bad.jpg");
        testpic::writeFileBytes(path, c.bytes);
        int result = 0;
        EXPECT_FALSE(loadJpeg(path, &result));
        EXPECT_LT(result, 0);
    }
    int result = 0;
    loadJpeg(dir.file("missing.jpg"), &result);
    EXPECT_LT(result, 0);
}

TEST(JpegCodec, LoadRefusesABufferSmallerThanTheRecord)
{
    testpic::TempDir dir;
    orvik::CJpgLoad codec;
    ASSERT_EQ(codec.JpgSave(dir.file("s.jpg").c_str(), testpic::photoLike(16, 8)), 0);
    size_t size = 0;
    ASSERT_EQ(codec.JpgOpen(dir.file("s.jpg").c_str(), &size), 0);
    EXPECT_EQ(codec.width(), 16);
    EXPECT_EQ(codec.height(), 8);
    EXPECT_EQ(size, 54u + 48u * 8u);
    std::vector<uint8_t> buffer(size, 0xEE);
    EXPECT_LT(codec.JpgLoad(std::span<uint8_t>(buffer).first(size - 1)), 0);
    EXPECT_EQ(buffer[size - 1], 0xEE);
    EXPECT_LT(codec.JpgLoad(buffer), 0); // the failed load released the file
}

TEST(JpegCodec, SaveFailsForUnwritablePathsAndBadRecords)
{
    orvik::CJpgLoad codec;
    EXPECT_LT(codec.JpgSave("/nonexistent-folder/x.jpg", testpic::photoLike(4, 4)), 0);
    EXPECT_LT(codec.JpgSave("/tmp/never.jpg", Picture()), 0);
    EXPECT_LT(codec.JpgSave("/tmp/never.jpg", testpic::make(70000, 1, 24)), 0); // past JPEG's limit
}

} // namespace
