// TIFF files of one grey or bilevel channel, read scanline by scanline through libtiff.

#include "browser/reduction/band_reduction.h"
#include "browser/reduction/reduction_readers.h"
#include "core/imaging/tiff_file.h"

#include <tiffio.h>

#include <memory>

namespace browser {

namespace {

// Lets the unique_ptr below close the libtiff handle on every return, including each early
// decline.
struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};

constexpr uint16_t kMinIsWhite = PHOTOMETRIC_MINISWHITE;
constexpr uint16_t kMinIsBlack = PHOTOMETRIC_MINISBLACK;

// Converts a TIFF resolution to pixels per metre, rounded to nearest: 300 per inch gives 300 x
// 1000 / 25.4 + 0.5, about 11811.5, so 11811; 118 per centimetre gives 11800.5, so 11800.
int32_t tiffPelsPerMeter(uint16_t unit, float resolution)
{
    double ppm = 0;
    if (unit == RESUNIT_INCH)
        ppm = resolution * 1000 / 25.4 + 0.5;
    else if (unit == RESUNIT_CENTIMETER)
        ppm = resolution * 100.0 + 0.5;
    // Any other unit, a negative result or one too big for int32_t gives 0; a NaN fails both tests
    // and gives 0 as well.
    return ppm >= 0 && ppm < 2147483647.0 ? int32_t(ppm) : 0;
}

} // namespace

core::Picture reduceTiff(const char* path, int boxWidth, int boxHeight, double* ratio)
{
    orvik::TiffMessages messages;
    std::unique_ptr<TIFF, TiffCloser> tif(orvik::openTiff(path, "rb", messages));
    if (!tif)
        return {};
    uint16_t samples = 1, bits = 1, planar = PLANARCONFIG_CONTIG, photometric = 0xFFFF;
    uint16_t unit = RESUNIT_INCH;
    uint32_t width = 0, height = 0;
    float xres = 0, yres = 0;
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_PLANARCONFIG, &planar);
    // Unlike the defaulted tags, a missing photometric tag declines the file; a missing width or
    // height stays 0 and is declined by the size test.
    if (!TIFFGetField(tif.get(), TIFFTAG_PHOTOMETRIC, &photometric))
        return {};
    TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_RESOLUTIONUNIT, &unit);
    TIFFGetField(tif.get(), TIFFTAG_XRESOLUTION, &xres);
    TIFFGetField(tif.get(), TIFFTAG_YRESOLUTION, &yres);

    if (photometric != kMinIsWhite && photometric != kMinIsBlack)
        return {};
    // Grey with alpha and other multi-sample forms are left to the whole-picture loader.
    if (samples != 1 || TIFFIsTiled(tif.get()))
        return {};
    if (width == 0 || height == 0 || width > uint32_t(kReductionSideLimit) ||
        height > uint32_t(kReductionSideLimit))
        return {};
    const ReductionSize size = reductionSize(int(width), int(height), boxWidth, boxHeight);
    // An empty picture sends the file to the whole-picture loader; a ratio above 1 goes there too.
    if (size.ratio > 1)
        return {};
    if (bits != 1 && bits != 8)
        return {};

    BandSource source;
    source.width = int(width);
    source.height = int(height);
    source.bits = bits == 1 ? SourceBits::One : SourceBits::Eight;
    const tmsize_t lineSize = TIFFScanlineSize(tif.get());
    // The bytes a row must hold: 1000 pixels at 1 bit need (1000 + 7) / 8 = 125, at 8 bits 1000; a
    // shorter libtiff scanline declines the file.
    const size_t needed = bits == 1 ? (size_t(width) + 7) / 8 : size_t(width);
    if (lineSize <= 0 || size_t(lineSize) < needed)
        return {};
    source.rowBytes = size_t(lineSize);
    source.slotBytes = source.rowBytes;
    source.xPelsPerMeter = tiffPelsPerMeter(unit, xres);
    source.yPelsPerMeter = tiffPelsPerMeter(unit, yres);
    // The averagers take a set bit or a high sample as white, so min-is-white rows are inverted
    // byte by byte as they are read.
    const bool invert = photometric == kMinIsWhite;
    uint32_t nextRow = 0;
    TIFF* handle = tif.get();
    // Captures locals by reference, so it may only run inside reduceBands below; nextRow makes
    // rows come strictly in order from 0.
    source.readRow = [&](uint8_t* slot) {
        // A row libtiff cannot deliver declines the file: the whole-picture loader decides.
        if (TIFFReadScanline(handle, slot, nextRow++, 0) < 0)
            return false;
        if (invert) {
            for (size_t i = 0; i < source.rowBytes; ++i)
                slot[i] = uint8_t(255 - slot[i]);
        }
        return true;
    };
    core::Picture pic = reduceBands(source, size);
    *ratio = size.ratio;
    return pic;
}

} // namespace browser
