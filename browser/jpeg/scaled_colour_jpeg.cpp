/*
 * Decodes a colour JPEG straight into a 24-bit picture at the smallest M/8 scale whose sides stay
 * at least minSide. decodeOpen bounds the pixel count by the file size, picks the scale, starts
 * decompression and reads every row into the new picture. Each step that calls libjpeg sets its
 * own jump point, and any failure or early end gives a null picture.
 */
#include "browser/jpeg/scaled_colour_jpeg.h"

#include "browser/jpeg/jpeg_file_source.h"
#include "core/dib.h"
#include "core/unique_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <new>

namespace browser {

namespace {

// See the grey reader: a header that promises far more pixels than the bytes can hold is
// left to the whole-picture loader, which refuses a file that ends early.
constexpr double kMaxPixelsPerByte = 4096;


// The scaled size of one side: libjpeg rounds up.
long scaledSide(long side, int eighths) { return (side * eighths + 7) / 8; }

bool readColourHeader(JpegDecoder& j, std::FILE* file)
{
    if (!openJpegDecoder(j, file))
        return false;
    return j.cinfo.jpeg_color_space == JCS_YCbCr || j.cinfo.jpeg_color_space == JCS_RGB;
}

bool startScaled(JpegDecoder& j, int eighths)
{
    if (setjmp(j.error.jump))
        return false;
    j.cinfo.out_color_space = JCS_EXT_BGR;
    j.cinfo.scale_num = unsigned(eighths);
    j.cinfo.scale_denom = 8;
    jpeg_start_decompress(&j.cinfo);
    return j.cinfo.output_components == 3;
}

bool readRows(JpegDecoder& j, core::MutableDib& dib)
{
    if (setjmp(j.error.jump))
        return false;
    while (j.cinfo.output_scanline < j.cinfo.output_height) {
        JSAMPROW row[1] = {dib.imageRow(int(j.cinfo.output_scanline))};
        // A short read, or a source that had to supply the end marker, means the picture is
        // incomplete, so no partial picture is returned.
        if (jpeg_read_scanlines(&j.cinfo, row, 1) != 1 || j.error.endedEarly)
            return false;
    }
    return !j.error.endedEarly;
}

core::Picture decodeOpen(JpegDecoder& j, long long fileBytes, int minSide)
{
    const long width = long(j.cinfo.image_width);
    const long height = long(j.cinfo.image_height);
    // Example: a 100-byte file may promise at most 409600 pixels, so 640 x 640 passes and 641 x
    // 640 is declined.
    if (width <= 0 || height <= 0 || double(width) * double(height) > kMaxPixelsPerByte * double(fileBytes))
        return {};
    const int eighths = ScaleEighthsFor(int(width), int(height), minSide);
    // A result of 8 means no reduced scale reaches minSide, so the file is left to the
    // whole-picture loader.
    if (eighths >= 8 || !startScaled(j, eighths))
        return {};
    core::NewDib spec;
    spec.width = int(j.cinfo.output_width);
    spec.height = int(j.cinfo.output_height);
    spec.bitCount = 24;
    core::Picture pic = core::createDib(spec);
    auto dib = core::mutableDib(pic);
    if (!dib || !readRows(j, *dib))
        return {};
    return pic;
}

} // namespace

int ScaleEighthsFor(int width, int height, int minSide)
{
    // Example: 4000 x 3000 with minSide 400. M=1 gives 500 x 375, which is too short; M=2 gives
    // 1000 x 750, so the answer is 2.
    for (int eighths = 1; eighths < 8; ++eighths) {
        if (scaledSide(width, eighths) >= minSide && scaledSide(height, eighths) >= minSide)
            return eighths;
    }
    return 8;
}

core::Picture DecodeScaledColourJpeg(const char* path, int minSide)
{
    if (!path)
        return {};
    const core::UniqueFile file(std::fopen(path, "rb"));
    if (!file)
        return {};
    struct stat st {};
    // An unreadable size counts as 0 bytes, so the pixel bound in decodeOpen then declines every
    // picture.
    const long long fileBytes = fstat(fileno(file.get()), &st) == 0 ? (long long)st.st_size : 0;
    auto* j = new (std::nothrow) JpegDecoder;
    core::Picture pic;
    if (j) {
        if (readColourHeader(*j, file.get()))
            pic = decodeOpen(*j, fileBytes, minSide);
        // Called even when the header read failed, as openJpegDecoder requires.
        jpeg_destroy_decompress(&j->cinfo);
        delete j;
    }
    return pic;
}

} // namespace browser
