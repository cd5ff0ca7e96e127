// Greyscale JPEG files, decoded scanline by scanline through libjpeg with our own file
// source. Every scanline is decoded and averaged; libjpeg does no scaling here.

#include "browser/jpeg/jpeg_file_source.h"
#include "browser/reduction/band_reduction.h"
#include "browser/reduction/reduction_readers.h"
#include "core/unique_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

namespace browser {

namespace {

// A file that ends early is completed with an end-of-image marker and decoded to the last
// row. A hostile header can promise billions of such rows for a few bytes; no real JPEG
// stores more than this many pixels a byte (under an eighth of a bit per 8 x 8 block), so a
// promise beyond it is declined and left to the whole-picture loader.
constexpr double kMaxPixelsPerByte = 4096;


// Creates the decompressor, reads the header and starts decompression; false when the
// file is damaged or not greyscale.
bool startGreyJpeg(JpegDecoder& j, std::FILE* file)
{
    if (!openJpegDecoder(j, file))
        return false;
    if (j.cinfo.jpeg_color_space != JCS_GRAYSCALE || j.cinfo.num_components != 1)
        return false;
    if (setjmp(j.error.jump))
        return false;
    jpeg_start_decompress(&j.cinfo);
    return j.cinfo.output_components == 1;
}

bool readGreyScanline(JpegDecoder& j, uint8_t* row)
{
    if (setjmp(j.error.jump))
        return false;
    JSAMPROW rows[1] = {row};
    return jpeg_read_scanlines(&j.cinfo, rows, 1) == 1;
}

int32_t jfifPelsPerMeter(int unit, unsigned density)
{
    if (unit == 1)
        return int32_t(density * 10000 / 254);
    if (unit == 2)
        return int32_t(density * 100);
    return 0;
}

core::Picture reduceOpenJpeg(JpegDecoder& j, long long fileBytes, int boxWidth, int boxHeight,
                             double* ratio)
{
    const JDIMENSION width = j.cinfo.output_width;
    const JDIMENSION height = j.cinfo.output_height;
    if (width == 0 || height == 0 || width > JDIMENSION(kReductionSideLimit) ||
        height > JDIMENSION(kReductionSideLimit))
        return {};
    if (double(width) * double(height) > kMaxPixelsPerByte * double(fileBytes))
        return {};
    const ReductionSize size = reductionSize(int(width), int(height), boxWidth, boxHeight);
    if (size.ratio > 1)
        return {};
    BandSource source;
    source.width = int(width);
    source.height = int(height);
    source.bits = SourceBits::Eight;
    source.rowBytes = width;
    source.slotBytes = width;
    source.xPelsPerMeter = jfifPelsPerMeter(j.cinfo.density_unit, j.cinfo.X_density);
    source.yPelsPerMeter = jfifPelsPerMeter(j.cinfo.density_unit, j.cinfo.Y_density);
    source.readRow = [&j](uint8_t* slot) { return readGreyScanline(j, slot); };
    core::Picture pic = reduceBands(source, size);
    *ratio = size.ratio;
    return pic;
}

} // namespace

core::Picture reduceGreyJpeg(const char* path, int boxWidth, int boxHeight, double* ratio)
{
    const core::UniqueFile file(std::fopen(path, "rb"));
    if (!file)
        return {};
    struct stat st {};
    const long long fileBytes = fstat(fileno(file.get()), &st) == 0 ? (long long)st.st_size : 0;
    auto* j = new (std::nothrow) JpegDecoder;
    if (!j)
        return {};
    core::Picture pic;
    if (startGreyJpeg(*j, file.get()))
        pic = reduceOpenJpeg(*j, fileBytes, boxWidth, boxHeight, ratio);
    // Destroyed without finishing: the rest of the file is of no interest.
    jpeg_destroy_decompress(&j->cinfo);
    delete j;
    return pic;
}

} // namespace browser
