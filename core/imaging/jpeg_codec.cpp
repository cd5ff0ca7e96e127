#include "core/dib.h"
#include "core/imaging/dib_buffer.h"
#include "core/imaging/resolution.h"
#include "core/metadata/picture_metadata.h"
#include "core/orvik32.h"
#include "core/unique_file.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

// libjpeg reports a fatal error through error_exit, which must not return. We jump back
// to the function that started the work with setjmp; those functions keep nothing with
// a destructor alive, and everything they allocate comes from libjpeg's own pools.

namespace orvik {

namespace {

// A progressive file can hold any number of scans, each a full pass over the picture;
// a few hundred already means a hostile file.
constexpr int kMaxScans = 500;

struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

[[noreturn]] void jumpOnError(j_common_ptr cinfo)
{
    longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void emitMessage(j_common_ptr cinfo, int level)
{
    // At the end of the data libjpeg pads with fake markers and keeps decoding, which on a
    // truncated file gives grey garbage (and takes long on large ones): refuse instead.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        jumpOnError(cinfo);
    if (level < 0)
        ++cinfo->err->num_warnings;
}

void silentOutput(j_common_ptr) {}

void installErrorManager(ErrorManager& error)
{
    jpeg_std_error(&error.pub);
    error.pub.error_exit = jumpOnError;
    error.pub.emit_message = emitMessage;
    error.pub.output_message = silentOutput;
}

void limitScans(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans)
        jumpOnError(cinfo);
}

uint8_t mulDiv255(unsigned a, unsigned b) { return uint8_t((a * b + 127) / 255); }

// One CMYK row to blue, green, red. Adobe's files store the inks inverted (255 = none).
void cmykToBgr(const JSAMPLE* cmyk, uint8_t* bgr, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        bgr[0] = mulDiv255(y, k);
        bgr[1] = mulDiv255(m, k);
        bgr[2] = mulDiv255(c, k);
    }
}

} // namespace

struct CJpgLoad::Reader {
    jpeg_decompress_struct cinfo;
    ErrorManager error;
    jpeg_progress_mgr progress;
    core::UniqueFile file;
    bool cmyk;
    bool adobeInverted;
    core::NewDib dib;
    size_t byteSize;

    bool readHeader();
    bool decodeRows(const DibBuffer& out, core::RowProgress* rowsDone);
};

// Everything up to the picture's size and colour form. False on any error.
bool CJpgLoad::Reader::readHeader()
{
    Reader& r = *this;
    installErrorManager(r.error);
    r.cinfo.err = &r.error.pub;
    if (setjmp(r.error.jump))
        return false;
    jpeg_create_decompress(&r.cinfo);
    r.progress.progress_monitor = limitScans;
    r.cinfo.progress = &r.progress;
    jpeg_stdio_src(&r.cinfo, r.file.get());
    if (jpeg_read_header(&r.cinfo, TRUE) != JPEG_HEADER_OK)
        return false;

    switch (r.cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
        r.cinfo.out_color_space = JCS_GRAYSCALE;
        break;
    case JCS_YCbCr:
    case JCS_RGB:
        r.cinfo.out_color_space = JCS_EXT_BGR;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        r.cinfo.out_color_space = JCS_CMYK;
        r.cmyk = true;
        r.adobeInverted = r.cinfo.saw_Adobe_marker;
        break;
    default:
        return false;
    }
    if (r.cinfo.image_width == 0 || r.cinfo.image_height == 0)
        return false;
    return true;
}

// Decodes every row into the record whose headers are already written, publishing each
// complete row to rowsDone when it is given.
bool CJpgLoad::Reader::decodeRows(const DibBuffer& out, core::RowProgress* rowsDone)
{
    Reader& r = *this;
    if (setjmp(r.error.jump))
        return false;
    jpeg_start_decompress(&r.cinfo);
    const int components = r.cmyk ? 4 : r.dib.bitCount / 8;
    if (r.cinfo.output_width != JDIMENSION(r.dib.width) ||
        r.cinfo.output_height != JDIMENSION(r.dib.height) ||
        r.cinfo.output_components != components)
        return false;
    JSAMPARRAY cmykRow = nullptr;
    if (r.cmyk)
        cmykRow = (*r.cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&r.cinfo), JPOOL_IMAGE,
                                               r.cinfo.output_width * 4, 1);
    while (r.cinfo.output_scanline < r.cinfo.output_height) {
        const JDIMENSION y = r.cinfo.output_scanline;
        uint8_t* row = out.imageRow(int(y));
        JSAMPROW target = r.cmyk ? cmykRow[0] : row;
        if (jpeg_read_scanlines(&r.cinfo, &target, 1) != 1)
            return false;
        if (r.cmyk)
            cmykToBgr(cmykRow[0], row, r.cinfo.output_width, r.adobeInverted);
        if (rowsDone)
            rowsDone->publish(int(y) + 1);
    }
    return true;
}

namespace {

int32_t densityPelsPerMetre(const jpeg_decompress_struct& cinfo, UINT16 density)
{
    if (!cinfo.saw_JFIF_marker)
        return 0;
    switch (cinfo.density_unit) {
    case 1: return pelsPerMetre(density, DensityUnit::Inch);
    case 2: return pelsPerMetre(density, DensityUnit::Centimetre);
    default: return 0;
    }
}

// The picture's colour at each palette index (black past the palette).
struct PaletteColours {
    uint8_t red[256] = {}, green[256] = {}, blue[256] = {};
    explicit PaletteColours(const core::DibLayout& l)
    {
        for (uint32_t i = 0; i < 256; ++i)
            l.paletteEntry(i, blue[i], green[i], red[i]);
    }
};

bool isGreyPalette(const core::DibLayout& l)
{
    for (uint32_t i = 0; i < l.paletteEntries && i < 256; ++i) {
        uint8_t b, g, r;
        l.paletteEntry(i, b, g, r);
        if (b != g || g != r)
            return false;
    }
    return true;
}

unsigned paletteIndex(const uint8_t* row, int x, int bitCount)
{
    switch (bitCount) {
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1u;
    case 4: return x % 2 ? row[x / 2] & 15u : unsigned(row[x / 2] >> 4);
    default: return row[x];
    }
}

// Image row y of the picture as grey levels or as red, green, blue.
void sourceRow(const core::DibLayout& l, const PaletteColours& colours, int y, bool grey, JSAMPLE* out)
{
    const uint8_t* row = l.imageRow(y);
    for (int x = 0; x < l.width; ++x) {
        switch (l.bitCount) {
        case 24:
            out[0] = row[3 * x + 2];
            out[1] = row[3 * x + 1];
            out[2] = row[3 * x];
            out += 3;
            break;
        case 16: {
            const unsigned p = unsigned(row[2 * x] | (row[2 * x + 1] << 8));
            out[0] = JSAMPLE(((p >> 10) & 31) << 3);
            out[1] = JSAMPLE(((p >> 5) & 31) << 3);
            out[2] = JSAMPLE((p & 31) << 3);
            out += 3;
            break;
        }
        default: {
            const unsigned i = paletteIndex(row, x, l.bitCount);
            if (grey) {
                *out++ = colours.green[i];
            } else {
                out[0] = colours.red[i];
                out[1] = colours.green[i];
                out[2] = colours.blue[i];
                out += 3;
            }
        }
        }
    }
}

UINT16 densityField(int32_t pelsPerMetre)
{
    const double dpi = std::round(dotsPerInch(pelsPerMetre));
    return UINT16(std::clamp(dpi, 1.0, 65535.0));
}

// An APP1 marker holds at most 65533 bytes, the "Exif\0\0" prefix included; a larger
// block cannot be stored whole and is left out.
constexpr char kExifPrefix[] = {'E', 'x', 'i', 'f', 0, 0};
constexpr size_t kMaxMarkerData = 65533;
constexpr int kApp1 = JPEG_APP0 + 1;
// A profile travels in at most 255 APP2 markers of 65519 profile bytes each (the marker
// numbers them in one byte); a larger one is left out.
constexpr size_t kMaxIccBytes = size_t(255) * 65519;

// The EXIF block as an APP1 marker's data; empty when there is none or it does not fit.
std::vector<uint8_t> exifMarkerData(const std::vector<uint8_t>& exif)
{
    std::vector<uint8_t> data;
    if (exif.empty() || exif.size() > kMaxMarkerData - sizeof kExifPrefix)
        return data;
    data.reserve(sizeof kExifPrefix + exif.size());
    data.insert(data.end(), kExifPrefix, kExifPrefix + sizeof kExifPrefix);
    data.insert(data.end(), exif.begin(), exif.end());
    return data;
}

// The markers after the JFIF header: EXIF first (readers look for it near the start),
// then the profile, split by libjpeg into as many APP2 markers as it needs.
void writeMetadataMarkers(jpeg_compress_struct& cinfo, const std::vector<uint8_t>& exifMarker,
                          const core::PictureMetadata& metadata)
{
    if (!exifMarker.empty())
        jpeg_write_marker(&cinfo, kApp1, exifMarker.data(), unsigned(exifMarker.size()));
    if (!metadata.iccProfile.empty() && metadata.iccProfile.size() <= kMaxIccBytes)
        jpeg_write_icc_profile(&cinfo, metadata.iccProfile.data(), unsigned(metadata.iccProfile.size()));
}

// The compressor lives outside the function that calls setjmp, so nothing it changes
// is a local variable whose value the jump could lose.
struct Compressor {
    jpeg_compress_struct cinfo;
    ErrorManager error;
};

bool compress(Compressor& c, FILE* file, const core::DibLayout& l, const PaletteColours& colours, bool grey,
              const std::vector<uint8_t>& exifMarker, const core::PictureMetadata& metadata)
{
    jpeg_compress_struct& cinfo = c.cinfo;
    installErrorManager(c.error);
    cinfo.err = &c.error.pub;
    if (setjmp(c.error.jump))
        return false;
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = JDIMENSION(l.width);
    cinfo.image_height = JDIMENSION(l.height);
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, CJpgLoad::kQuality, TRUE);
    // Cut-outs are often drawings and screen pictures with hard colour edges, which halved
    // colour resolution smears; full-resolution colour costs about a third more bytes.
    for (int i = 0; i < cinfo.num_components; ++i)
        cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    if (l.xPelsPerMeter > 0 || l.yPelsPerMeter > 0) {
        cinfo.density_unit = 1;
        cinfo.X_density = densityField(l.xPelsPerMeter > 0 ? l.xPelsPerMeter : l.yPelsPerMeter);
        cinfo.Y_density = densityField(l.yPelsPerMeter > 0 ? l.yPelsPerMeter : l.xPelsPerMeter);
    }
    jpeg_start_compress(&cinfo, TRUE);
    writeMetadataMarkers(cinfo, exifMarker, metadata);
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                cinfo.image_width * JDIMENSION(cinfo.input_components), 1);
    while (cinfo.next_scanline < cinfo.image_height) {
        sourceRow(l, colours, int(cinfo.next_scanline), grey, row[0]);
        jpeg_write_scanlines(&cinfo, row, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

} // namespace

CJpgLoad::CJpgLoad() = default;

CJpgLoad::~CJpgLoad() { JpgAbort(); }

int CJpgLoad::JpgOpen(const char* path, size_t* size)
{
    JpgAbort();
    m_width = m_height = 0;
    if (size)
        *size = 0;
    if (!path || !size)
        return -1;
    Reader* r = new (std::nothrow) Reader();
    if (!r)
        return -1;
    m_reader = r;
    r->file.reset(std::fopen(path, "rb"));
    if (!r->file) {
        JpgAbort();
        return -1;
    }
    if (!r->readHeader()) {
        JpgAbort();
        return -2;
    }
    const bool grey = r->cinfo.out_color_space == JCS_GRAYSCALE;
    r->dib.width = int(r->cinfo.image_width); // at most 65500
    r->dib.height = int(r->cinfo.image_height);
    r->dib.bitCount = grey ? 8 : 24;
    r->dib.paletteEntries = r->dib.clrUsed = r->dib.clrImportant = grey ? 256 : 0;
    r->dib.xPelsPerMeter = densityPelsPerMetre(r->cinfo, r->cinfo.X_density);
    r->dib.yPelsPerMeter = densityPelsPerMetre(r->cinfo, r->cinfo.Y_density);
    r->byteSize = size_t(core::dibByteSize(r->dib));
    if (r->byteSize == 0) {
        JpgAbort();
        return -3;
    }
    m_width = r->dib.width;
    m_height = r->dib.height;
    *size = r->byteSize;
    return 0;
}

int CJpgLoad::JpgLoad(std::span<uint8_t> buffer)
{
    const int started = JpgStartRecord(buffer);
    return started != 0 ? started : JpgLoadRows(buffer, nullptr);
}

int CJpgLoad::checkBuffer(std::span<uint8_t> buffer)
{
    if (!m_reader)
        return -1;
    if (buffer.size() < m_reader->byteSize) {
        JpgAbort();
        return -3;
    }
    return 0;
}

int CJpgLoad::JpgStartRecord(std::span<uint8_t> buffer)
{
    if (const int failure = checkBuffer(buffer))
        return failure;
    Reader* r = m_reader;
    const DibBuffer out = startDib(buffer.data(), r->dib);
    for (uint32_t i = 0; i < r->dib.paletteEntries; ++i) {
        uint8_t* entry = out.palette() + 4 * i;
        entry[0] = entry[1] = entry[2] = uint8_t(i);
        entry[3] = 0;
    }
    return 0;
}

int CJpgLoad::JpgLoadRows(std::span<uint8_t> buffer, core::RowProgress* progress)
{
    if (const int failure = checkBuffer(buffer))
        return failure;
    Reader* r = m_reader;
    const bool ok = r->decodeRows(dibBufferOf(buffer.data(), r->dib), progress);
    JpgAbort();
    return ok ? 0 : -2;
}

void CJpgLoad::JpgAbort()
{
    Reader* r = m_reader;
    if (!r)
        return;
    m_reader = nullptr;
    jpeg_destroy_decompress(&r->cinfo); // safe on a never-created, zeroed struct
    delete r; // closes the file after libjpeg has let it go
}

int CJpgLoad::JpgSave(const char* path, const Picture& pic, const core::PictureMetadata& metadata)
{
    if (!path)
        return -1;
    const auto l = core::inspectDib(pic);
    if (!l)
        return -1;
    const PaletteColours colours(*l);
    const bool grey = l->bitCount <= 8 && isGreyPalette(*l);
    const std::vector<uint8_t> exifMarker = exifMarkerData(metadata.exif);
    Compressor* compressor = new (std::nothrow) Compressor();
    if (!compressor)
        return -1;
    core::UniqueFile file(std::fopen(path, "wb"));
    if (!file) {
        delete compressor;
        return -1;
    }
    bool ok = compress(*compressor, file.get(), *l, colours, grey, exifMarker, metadata);
    jpeg_destroy_compress(&compressor->cinfo); // safe on a never-created, zeroed struct
    delete compressor;
    ok = std::fflush(file.get()) == 0 && !std::ferror(file.get()) && ok;
    ok = core::closeFile(file) && ok;
    if (!ok) {
        core::removeFailedFile(path);
        return -2;
    }
    return 0;
}

} // namespace orvik
