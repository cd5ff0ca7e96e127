#include "core/dib.h"
#include "core/imaging/dib_buffer.h"
#include "core/imaging/resolution.h"
#include "core/imaging/tiff_file.h"
#include "core/imaging/tiff_writer.h"
#include "core/orvik32.h"

#include <algorithm>
#include <climits>
#include <new>
#include <vector>

namespace orvik {

namespace {

// How the first directory's rows reach the record.
enum class Route {
    Bilevel,  // 1-bit grey -> 1-bit, entry 0 black, entry 1 white
    Grey,     // 8-bit grey -> 8-bit grey
    Palette,  // 1-, 2-, 4-, 8-bit colormap -> 8-bit palette
    Rgb,      // 8-bit RGB, contiguous or separate planes -> 24-bit
    Rgba,     // anything else libtiff can render -> 24-bit
};

int32_t resolutionField(TIFF* tif, ttag_t tag, uint16_t unit)
{
    float value = 0;
    if (!TIFFGetField(tif, tag, &value))
        return 0;
    switch (unit) {
    case RESUNIT_INCH: return pelsPerMetre(value, DensityUnit::Inch);
    case RESUNIT_CENTIMETER: return pelsPerMetre(value, DensityUnit::Centimetre);
    default: return 0;
    }
}

} // namespace

struct CTiffLoad::Reader {
    TIFF* tif = nullptr;
    TiffMessages messages;
    Route route = Route::Rgba;
    bool minIsWhite = false;
    bool separatePlanes = false;
    bool bottomUp = false; // rows stored bottom row first
    uint16_t bitsPerSample = 0;
    core::NewDib dib;
    size_t byteSize = 0;
    uint8_t colormap[256][3] = {}; // red, green, blue

    int readFirstDirectory();
    bool readColormap();
    bool readScanlines(const DibBuffer& out);
    bool readRgba(const DibBuffer& out);
};

bool CTiffLoad::Reader::readColormap()
{
    uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue)
        return false;
    const uint32_t entries = 1u << bitsPerSample;
    // Some writers put 8-bit values in the 16-bit colormap; take those as they are.
    bool eightBit = true;
    for (uint32_t i = 0; i < entries; ++i)
        if (red[i] > 255 || green[i] > 255 || blue[i] > 255)
            eightBit = false;
    const int shift = eightBit ? 0 : 8;
    for (uint32_t i = 0; i < entries; ++i) {
        colormap[i][0] = uint8_t(red[i] >> shift);
        colormap[i][1] = uint8_t(green[i] >> shift);
        colormap[i][2] = uint8_t(blue[i] >> shift);
    }
    return true;
}

int CTiffLoad::Reader::readFirstDirectory()
{
    uint32_t width = 0, height = 0;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height))
        return -2;
    if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX)
        return -3;
    uint16_t samples = 1, planar = PLANARCONFIG_CONTIG, photometric = 0xFFFF, unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    separatePlanes = planar == PLANARCONFIG_SEPARATE;

    const bool grey = photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK;
    minIsWhite = photometric == PHOTOMETRIC_MINISWHITE;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    bottomUp = orientation == ORIENTATION_BOTLEFT;
    // Tiles and mirrored or turned orientations are left to libtiff's renderer.
    const bool stripped = !TIFFIsTiled(tif) && (orientation == ORIENTATION_TOPLEFT || bottomUp);
    const uint64_t scanline = uint64_t(TIFFScanlineSize64(tif));
    const uint64_t bits = uint64_t(width) * bitsPerSample;
    if (stripped && samples == 1 && bitsPerSample == 1 && grey && scanline == (bits + 7) / 8)
        route = Route::Bilevel;
    else if (stripped && samples == 1 && bitsPerSample == 8 && grey && scanline == width)
        route = Route::Grey;
    else if (stripped && samples == 1 && photometric == PHOTOMETRIC_PALETTE &&
             (bitsPerSample == 1 || bitsPerSample == 2 || bitsPerSample == 4 || bitsPerSample == 8) &&
             scanline == (bits + 7) / 8 && readColormap())
        route = Route::Palette;
    else if (stripped && samples == 3 && bitsPerSample == 8 && photometric == PHOTOMETRIC_RGB &&
             scanline == (separatePlanes ? width : 3ull * width))
        route = Route::Rgb;
    else {
        char message[1024];
        if (!TIFFRGBAImageOK(tif, message))
            return -4;
        route = Route::Rgba;
    }

    dib.width = int(width);
    dib.height = int(height);
    switch (route) {
    case Route::Bilevel:
        dib.bitCount = 1;
        dib.paletteEntries = dib.clrUsed = dib.clrImportant = 2;
        break;
    case Route::Grey:
        dib.bitCount = 8;
        dib.paletteEntries = dib.clrUsed = dib.clrImportant = 256;
        break;
    case Route::Palette:
        dib.bitCount = 8;
        dib.paletteEntries = dib.clrUsed = 1u << bitsPerSample;
        break;
    case Route::Rgb:
    case Route::Rgba:
        dib.bitCount = 24;
        break;
    }
    dib.xPelsPerMeter = resolutionField(tif, TIFFTAG_XRESOLUTION, unit);
    dib.yPelsPerMeter = resolutionField(tif, TIFFTAG_YRESOLUTION, unit);
    byteSize = size_t(core::dibByteSize(dib));
    return byteSize == 0 ? -3 : 0;
}

bool CTiffLoad::Reader::readScanlines(const DibBuffer& out)
{
    std::vector<uint8_t> line = scanlineBuffer(tif);
    if (line.empty())
        return false;
    const int width = dib.width;
    const int planes = route == Route::Rgb && separatePlanes ? 3 : 1;
    for (int plane = 0; plane < planes; ++plane) {
        for (int y = 0; y < dib.height; ++y) {
            if (TIFFReadScanline(tif, line.data(), uint32_t(y), uint16_t(plane)) < 0)
                return false;
            uint8_t* row = out.imageRow(bottomUp ? dib.height - 1 - y : y);
            const uint8_t* in = line.data();
            switch (route) {
            case Route::Bilevel: {
                const size_t bytes = (size_t(width) + 7) / 8;
                for (size_t i = 0; i < bytes; ++i)
                    row[i] = minIsWhite ? uint8_t(~in[i]) : in[i];
                if (width % 8)
                    row[bytes - 1] &= uint8_t(0xFF00 >> (width % 8));
                break;
            }
            case Route::Grey:
                for (int x = 0; x < width; ++x)
                    row[x] = minIsWhite ? uint8_t(255 - in[x]) : in[x];
                break;
            case Route::Palette: {
                const unsigned bps = bitsPerSample, perByte = 8 / bps, mask = (1u << bps) - 1;
                for (int x = 0; x < width; ++x) {
                    const unsigned shift = 8 - bps * (unsigned(x) % perByte + 1);
                    row[x] = uint8_t((in[unsigned(x) / perByte] >> shift) & mask);
                }
                break;
            }
            case Route::Rgb:
                if (planes == 3) {
                    for (int x = 0; x < width; ++x)
                        row[3 * x + 2 - plane] = in[x];
                } else {
                    for (int x = 0; x < width; ++x) {
                        row[3 * x] = in[3 * x + 2];
                        row[3 * x + 1] = in[3 * x + 1];
                        row[3 * x + 2] = in[3 * x];
                    }
                }
                break;
            case Route::Rgba:
                return false;
            }
        }
    }
    return true;
}

bool CTiffLoad::Reader::readRgba(const DibBuffer& out)
{
    char message[1024];
    TIFFRGBAImage image;
    if (!TIFFRGBAImageBegin(&image, tif, 1, message))
        return false;
    // Bands of whole strips (or tile rows) keep the raster small without decoding any strip
    // twice. Other orientations are turned by libtiff, which needs the whole picture at once.
    uint32_t band = uint32_t(dib.height);
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    if (orientation == ORIENTATION_TOPLEFT) {
        uint32_t rows = 0;
        if (TIFFIsTiled(tif) ? TIFFGetField(tif, TIFFTAG_TILELENGTH, &rows)
                             : TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rows))
            if (rows > 0)
                band = std::min(band, rows);
    }
    image.req_orientation = ORIENTATION_TOPLEFT;
    std::vector<uint32_t> raster;
    bool ok = true;
    try {
        raster.resize(size_t(band) * size_t(dib.width));
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    for (uint32_t top = 0; ok && top < uint32_t(dib.height); top += band) {
        const uint32_t rows = std::min(band, uint32_t(dib.height) - top);
        image.row_offset = int(top);
        image.col_offset = 0;
        if (!TIFFRGBAImageGet(&image, raster.data(), uint32_t(dib.width), rows)) {
            ok = false;
            break;
        }
        for (uint32_t r = 0; r < rows; ++r) {
            const uint32_t* in = raster.data() + size_t(r) * size_t(dib.width);
            uint8_t* row = out.imageRow(int(top + r));
            for (int x = 0; x < dib.width; ++x) {
                row[3 * x] = uint8_t(TIFFGetB(in[x]));
                row[3 * x + 1] = uint8_t(TIFFGetG(in[x]));
                row[3 * x + 2] = uint8_t(TIFFGetR(in[x]));
            }
        }
    }
    TIFFRGBAImageEnd(&image);
    return ok;
}

CTiffLoad::CTiffLoad() = default;

CTiffLoad::~CTiffLoad() { TifAbort(); }

int CTiffLoad::TifOpen(const char* path, size_t* size)
{
    TifAbort();
    m_width = m_height = 0;
    if (size)
        *size = 0;
    if (!path || !size)
        return -1;
    m_reader = new (std::nothrow) Reader();
    if (!m_reader)
        return -1;
    m_reader->tif = openTiff(path, "r", m_reader->messages);
    if (!m_reader->tif) {
        TifAbort();
        return -1;
    }
    const int result = m_reader->readFirstDirectory();
    if (result < 0) {
        TifAbort();
        return result;
    }
    m_width = m_reader->dib.width;
    m_height = m_reader->dib.height;
    *size = m_reader->byteSize;
    return 0;
}

int CTiffLoad::TifLoad(std::span<uint8_t> buffer)
{
    Reader* r = m_reader;
    if (!r)
        return -1;
    if (buffer.size() < r->byteSize) {
        TifAbort();
        return -3;
    }
    const DibBuffer out = startDib(buffer.data(), r->dib);
    for (uint32_t i = 0; i < r->dib.paletteEntries; ++i) {
        uint8_t* entry = out.palette() + 4 * i;
        if (r->route == Route::Palette) {
            entry[0] = r->colormap[i][2];
            entry[1] = r->colormap[i][1];
            entry[2] = r->colormap[i][0];
        } else {
            // Bilevel: 0 and 1 -> black and white; grey: index = level.
            const uint8_t level = uint8_t(r->route == Route::Bilevel ? i * 255 : i);
            entry[0] = entry[1] = entry[2] = level;
        }
    }
    const bool ok = r->route == Route::Rgba ? r->readRgba(out) : r->readScanlines(out);
    TifAbort();
    return ok ? 0 : -2;
}

void CTiffLoad::TifAbort()
{
    Reader* r = m_reader;
    if (!r)
        return;
    m_reader = nullptr;
    if (r->tif)
        TIFFClose(r->tif);
    delete r;
}

int CTiffLoad::TifSave(const char* path, const Picture& pic, const core::PictureMetadata& metadata)
{
    const auto l = core::inspectDib(pic);
    if (!path || !l)
        return -1;
    return writeTiff(path, *l, TiffForm::Natural, m_compress, metadata);
}

int CTiffLoad::TifSaveGray8(const char* path, const Picture& pic, const core::PictureMetadata& metadata)
{
    const auto l = core::inspectDib(pic);
    if (!path || !l || l->bitCount != 8)
        return -1;
    return writeTiff(path, *l, TiffForm::Grey, m_compress, metadata);
}

} // namespace orvik
