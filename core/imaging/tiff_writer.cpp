#include "core/imaging/tiff_writer.h"

#include "core/imaging/resolution.h"
#include "core/imaging/tiff_exif.h"
#include "core/imaging/tiff_file.h"
#include "core/unique_file.h"

#include <cstdio>
#include <new>
#include <vector>

namespace orvik {

namespace {

enum class Layout { Bilevel, Palette, Grey, Rgb };

unsigned luminance(uint8_t red, uint8_t green, uint8_t blue)
{
    return (red * 299u + green * 587u + blue * 114u + 500u) / 1000u;
}

unsigned entryLuminance(const core::DibLayout& l, uint32_t index)
{
    uint8_t b, g, r;
    l.paletteEntry(index, b, g, r);
    return luminance(r, g, b);
}

bool setFields(TIFF* tif, const core::DibLayout& l, Layout layout, bool compress)
{
    uint16_t bits = 8, samples = 1, photometric = PHOTOMETRIC_MINISBLACK;
    switch (layout) {
    case Layout::Bilevel:
        bits = 1;
        // Keep the look: the darker of the two entries is the one that prints black.
        photometric = entryLuminance(l, 0) <= entryLuminance(l, 1) ? PHOTOMETRIC_MINISBLACK
                                                                   : PHOTOMETRIC_MINISWHITE;
        break;
    case Layout::Palette:
        bits = uint16_t(l.bitCount);
        photometric = PHOTOMETRIC_PALETTE;
        break;
    case Layout::Grey:
        break;
    case Layout::Rgb:
        samples = 3;
        photometric = PHOTOMETRIC_RGB;
        break;
    }
    bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(l.width)) &&
              TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(l.height)) &&
              TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits) &&
              TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples) &&
              TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric) &&
              TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
              TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    if (compress && layout == Layout::Bilevel) {
        ok = ok && TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    } else if (compress) {
        ok = ok && TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        // Differences of neighbouring levels pack better; palette indices have no order.
        if (layout == Layout::Grey || layout == Layout::Rgb)
            ok = ok && TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    } else {
        ok = ok && TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    }
    ok = ok && TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    if (layout == Layout::Palette) {
        const uint32_t entries = 1u << bits;
        std::vector<uint16_t> red(entries), green(entries), blue(entries);
        for (uint32_t i = 0; i < entries; ++i) {
            uint8_t b, g, r;
            l.paletteEntry(i, b, g, r);
            red[i] = uint16_t(r * 257);
            green[i] = uint16_t(g * 257);
            blue[i] = uint16_t(b * 257);
        }
        ok = ok && TIFFSetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    if (l.xPelsPerMeter > 0 || l.yPelsPerMeter > 0) {
        const int32_t x = l.xPelsPerMeter > 0 ? l.xPelsPerMeter : l.yPelsPerMeter;
        const int32_t y = l.yPelsPerMeter > 0 ? l.yPelsPerMeter : l.xPelsPerMeter;
        ok = ok && TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(dotsPerInch(x))) &&
             TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(dotsPerInch(y))) &&
             TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    }
    return ok;
}

// The profile and the EXIF parts the picture's own directory holds. The EXIF and GPS
// directory entries get their real offsets once the file is complete.
bool setMetadataFields(TIFF* tif, const core::PictureMetadata& metadata, const TiffExif& exif)
{
    bool ok = true;
    if (!metadata.iccProfile.empty() && metadata.iccProfile.size() <= UINT32_MAX)
        ok = TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(metadata.iccProfile.size()),
                          metadata.iccProfile.data());
    for (const auto& [tag, text] : exif.texts)
        ok = ok && TIFFSetField(tif, tag, text.c_str());
    if (!exif.exif.empty())
        ok = ok && TIFFSetField(tif, TIFFTAG_EXIFIFD, uint64_t(0));
    if (!exif.gps.empty())
        ok = ok && TIFFSetField(tif, TIFFTAG_GPSIFD, uint64_t(0));
    return ok;
}

// Image row y in the file's sample layout.
void fileRow(const core::DibLayout& l, Layout layout, const uint8_t* greyLevels, int y, uint8_t* out)
{
    const uint8_t* row = l.imageRow(y);
    const int w = l.width;
    switch (layout) {
    case Layout::Bilevel:
    case Layout::Palette: {
        const size_t bytes = (size_t(w) * size_t(l.bitCount) + 7) / 8;
        for (size_t i = 0; i < bytes; ++i)
            out[i] = row[i];
        const unsigned usedBits = unsigned(size_t(w) * size_t(l.bitCount) % 8);
        if (usedBits) // the record's padding bits are not the file's business
            out[bytes - 1] &= uint8_t(0xFF00 >> usedBits);
        break;
    }
    case Layout::Grey:
        for (int x = 0; x < w; ++x)
            out[x] = greyLevels[row[x]];
        break;
    case Layout::Rgb:
        for (int x = 0; x < w; ++x, out += 3) {
            if (l.bitCount == 16) {
                const unsigned p = unsigned(row[2 * x] | (row[2 * x + 1] << 8));
                out[0] = uint8_t(((p >> 10) & 31) << 3);
                out[1] = uint8_t(((p >> 5) & 31) << 3);
                out[2] = uint8_t((p & 31) << 3);
            } else {
                out[0] = row[3 * x + 2];
                out[1] = row[3 * x + 1];
                out[2] = row[3 * x];
            }
        }
        break;
    }
}

bool writeRows(TIFF* tif, const core::DibLayout& l, Layout layout)
{
    uint8_t greyLevels[256];
    for (uint32_t i = 0; i < 256; ++i)
        greyLevels[i] = uint8_t(entryLuminance(l, i));
    std::vector<uint8_t> line = scanlineBuffer(tif);
    if (line.empty())
        return false;
    for (int y = 0; y < l.height; ++y) {
        fileRow(l, layout, greyLevels, y, line.data());
        if (TIFFWriteScanline(tif, line.data(), uint32_t(y), 0) < 0)
            return false;
    }
    return TIFFFlush(tif) == 1;
}

} // namespace

int writeTiff(const char* path, const core::DibLayout& l, TiffForm form, bool compress,
              const core::PictureMetadata& metadata)
{
    Layout layout;
    if (form == TiffForm::Grey) {
        if (l.bitCount != 8)
            return -1;
        layout = Layout::Grey;
    } else {
        switch (l.bitCount) {
        case 1: layout = Layout::Bilevel; break;
        case 4: case 8: layout = Layout::Palette; break;
        case 16: case 24: layout = Layout::Rgb; break;
        default: return -1;
        }
    }
    const TiffExif exif = tiffExifFromBlock(metadata.exif);
    TiffMessages messages;
    TIFF* tif = openTiff(path, "w", messages);
    if (!tif)
        return -1;
    bool ok = setFields(tif, l, layout, compress) && setMetadataFields(tif, metadata, exif) &&
              writeRows(tif, l, layout);
    TIFFClose(tif);
    ok = ok && messages.errors == 0;
    if (ok && (!exif.exif.empty() || !exif.gps.empty()))
        ok = appendExifDirectories(path, exif);
    if (!ok) {
        core::removeFailedFile(path);
        return -2;
    }
    return 0;
}

} // namespace orvik
