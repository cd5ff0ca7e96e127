#include "browser/browser_test_files.h"

#include "core/dib.h"
#include "support/picture_builders.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <tiffio.h>

#include <cstdio>
#include <vector>

namespace browsertest {

void writeTiff(const std::string& path, const TiffSpec& spec)
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(spec.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(spec.height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(spec.bits));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(spec.samples));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(spec.photometric));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, spec.group4 ? COMPRESSION_CCITTFAX4 : COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(spec.group4 ? spec.height : 16));
    if (spec.resolution > 0) {
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, spec.resolution);
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, spec.resolution);
    }
    const size_t rowBytes = (size_t(spec.width) * spec.bits * spec.samples + 7) / 8;
    std::vector<uint8_t> row(rowBytes);
    for (int y = 0; y < spec.height; ++y) {
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < spec.width * spec.samples; ++x) {
            const uint8_t v = spec.value(x, y);
            if (spec.bits == 1) {
                if (v)
                    row[size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
            } else if (spec.bits == 4) {
                row[size_t(x) / 2] |= uint8_t((v & 15) << (x % 2 ? 0 : 4));
            } else {
                row[size_t(x)] = v;
            }
        }
        ASSERT_GE(TIFFWriteScanline(tif, row.data(), uint32_t(y), 0), 0);
    }
    TIFFClose(tif);
}

void writeGreyJpeg(const std::string& path, int width, int height,
                   const std::function<uint8_t(int x, int y)>& value, int densityUnit, int density)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, file);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = 1;
    c.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    c.density_unit = UINT8(densityUnit);
    c.X_density = UINT16(density);
    c.Y_density = UINT16(density);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            row[size_t(x)] = value(x, y);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(file);
}

void writeColourJpeg(const std::string& path, const core::Picture& picture, int quality)
{
    const auto layout = core::inspectDib(picture);
    ASSERT_TRUE(layout && layout->bitCount == 24);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, file);
    c.image_width = JDIMENSION(layout->width);
    c.image_height = JDIMENSION(layout->height);
    c.input_components = 3;
    c.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    for (int y = 0; y < layout->height; ++y) {
        JSAMPROW rows[1] = {const_cast<JSAMPROW>(layout->imageRow(y))};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(file);
}

uint8_t greyAt(const core::Picture& pic, int x, int y) { return uint8_t(testpic::pixel(pic, x, y)); }

} // namespace browsertest
