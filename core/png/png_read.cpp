// Reading a PNG file: PngRowReader, and the own record it fills (PngOpen).
//
// libpng reports errors by longjmp. Every setjmp of the reader is in this file, inside
// the two plain functions readPngHeader and readPngRows, whose frames hold no object with a
// destructor; what they fill lives in a PngReadSession of plain members and in buffers
// allocated before the jump point was set.

#include "core/png/png_codes.h"
#include "core/png/png_load.h"
#include "core/png/png_messages.h"
#include "core/png/png_row_reader.h"
#include "core/unique_file.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <string>
#include <utility>

namespace core {

namespace png_detail {

struct PngReadSession {
    PngMessageTarget messages;
    core::UniqueFile file;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_infop end = nullptr;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int alpha = 0;
    size_t libpngRowBytes = 0;
    int passes = 1;
    int openError = 0;
};

} // namespace png_detail

namespace {

using png_detail::PngMessageTarget;
using png_detail::PngReadCode;
using png_detail::PngReadSession;

constexpr size_t kSignatureBytes = 8;
constexpr size_t kMacBinaryHeaderBytes = 128;

void reportNotPng(const PngMessageTarget& messages)
{
    const std::string text = std::string("PNG ファイルではありません。- ") + messages.path;
    png_detail::report(messages, text);
}

// The signature at the start of the file, or after a 128-byte MacBinary header. Leaves
// the file just after the signature.
bool readSignature(FILE* file)
{
    png_byte bytes[kMacBinaryHeaderBytes + kSignatureBytes];
    if (std::fread(bytes, 1, kSignatureBytes, file) != kSignatureBytes)
        return false;
    if (png_sig_cmp(bytes, 0, kSignatureBytes) == 0)
        return true;
    if (std::fread(bytes + kSignatureBytes, 1, kMacBinaryHeaderBytes, file) != kMacBinaryHeaderBytes)
        return false;
    return png_sig_cmp(bytes + kMacBinaryHeaderBytes, 0, kSignatureBytes) == 0;
}

// The transformations that turn each kind of PNG into blue-green-red(-alpha) rows of 8
// bits a channel; grey images without transparency stay grey, 8 bits a pixel. The number
// of passes the rows are read in.
int requestTransformations(png_structp png, png_infop info)
{
    const int colourType = png_get_color_type(png, info);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (png_get_bit_depth(png, info) == 16)
        png_set_strip_16(png);
    switch (colourType) {
    case PNG_COLOR_TYPE_RGB:
        if (transparency)
            png_set_tRNS_to_alpha(png);
        png_set_bgr(png);
        break;
    case PNG_COLOR_TYPE_PALETTE:
        png_set_palette_to_rgb(png);
        if (transparency)
            png_set_tRNS_to_alpha(png);
        png_set_bgr(png);
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        png_set_bgr(png);
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        png_set_gray_to_rgb(png);
        break;
    case PNG_COLOR_TYPE_GRAY:
        // Levels of 1, 2 and 4 bits are spread over 0 to 255 (a 1-bit 1 is 255).
        if (png_get_bit_depth(png, info) < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        // A transparent grey makes the picture one with alpha, which is kept as colour.
        if (transparency) {
            png_set_tRNS_to_alpha(png);
            png_set_gray_to_rgb(png);
        }
        break;
    default:
        break;
    }
    // Interlaced files are read whole by png_read_image, which wants this asked first.
    return png_set_interlace_handling(png);
}

PngReadCode readPngHeader(PngReadSession* s)
{
    errno = 0;
    s->file.reset(std::fopen(s->messages.path, "rb"));
    if (!s->file) {
        s->openError = errno;
        return PngReadCode::CannotOpen;
    }
    s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s->messages,
                                    png_detail::reportLibpngError, png_detail::reportLibpngWarning);
    if (!s->png)
        return PngReadCode::NoLibpng;
    s->info = png_create_info_struct(s->png);
    s->end = png_create_info_struct(s->png);
    if (!s->info || !s->end)
        return PngReadCode::NoLibpng;
    if (!readSignature(s->file.get())) {
        reportNotPng(s->messages);
        return PngReadCode::NotPng;
    }

    if (setjmp(png_jmpbuf(s->png)))
        return PngReadCode::StoppedBeforeHeader;
    png_init_io(s->png, s->file.get());
    png_set_sig_bytes(s->png, int(kSignatureBytes));
    png_read_info(s->png, s->info);
    s->passes = requestTransformations(s->png, s->info);
    png_read_update_info(s->png, s->info);

    // PNG sides are at most 2^31 - 1, and libpng's own limits are lower still.
    s->width = int(png_get_image_width(s->png, s->info));
    s->height = int(png_get_image_height(s->png, s->info));
    s->bitsPerPixel = png_get_channels(s->png, s->info) * png_get_bit_depth(s->png, s->info);
    s->alpha = (png_get_color_type(s->png, s->info) & PNG_COLOR_MASK_ALPHA) ? 1 : 0;
    s->libpngRowBytes = png_get_rowbytes(s->png, s->info);
    return PngReadCode::Done;
}

// An error ends the read like its end: the rows libpng had not reached stay as they were.
// Rows of a file read in one pass are published one by one.
PngReadCode readPngRows(PngReadSession* s, png_bytepp rows, RowProgress* progress)
{
    if (setjmp(png_jmpbuf(s->png)))
        return PngReadCode::Done;
    if (progress && s->passes == 1) {
        for (int y = 0; y < s->height; ++y) {
            png_read_row(s->png, rows[y], nullptr);
            progress->publish(y + 1);
        }
    } else {
        png_read_image(s->png, rows);
    }
    png_read_end(s->png, s->end);
    return PngReadCode::Done;
}

void closeSession(PngReadSession* s)
{
    if (s->png)
        png_destroy_read_struct(&s->png, s->info ? &s->info : nullptr, s->end ? &s->end : nullptr);
    s->file.reset(); // after libpng, which may still hold the stream
    s->png = nullptr;
    s->info = s->end = nullptr;
}

} // namespace

PngRowReader::PngRowReader(std::string path, const Reporter& reporter)
    : m_path(std::move(path)), m_session(std::make_unique<PngReadSession>())
{
    m_session->messages = {m_path.c_str(), &reporter};
}

PngRowReader::~PngRowReader() { closeSession(m_session.get()); }

bool PngRowReader::readHeader()
{
    const PngReadCode code = readPngHeader(m_session.get());
    m_headerRead = code == PngReadCode::Done;
    m_openError = m_session->openError;
    m_outOfMemory = code == PngReadCode::NoLibpng;
    return m_headerRead;
}

int PngRowReader::width() const { return m_session->width; }
int PngRowReader::height() const { return m_session->height; }
int PngRowReader::bitsPerPixel() const { return m_session->bitsPerPixel; }
bool PngRowReader::alpha() const { return m_session->alpha != 0; }
size_t PngRowReader::rowBytes() const { return m_session->libpngRowBytes; }

void PngRowReader::readRows(uint8_t* const* rows, RowProgress* progress)
{
    // After a failed header libpng's state is spent: nothing is read.
    if (!m_headerRead)
        return;
    readPngRows(m_session.get(), const_cast<png_bytepp>(rows), progress);
}

int64_t CPngLoad::PngOpen(const char* path)
{
    PngAbort();
    m_openFailure = OpenFailure::Told;
    m_openError = 0;
    if (!path)
        return -1;
    PngRowReader reader(path, m_reporter);
    if (!reader.readHeader()) {
        if (reader.openError() != 0) {
            m_openFailure = OpenFailure::CannotRead;
            m_openError = reader.openError();
        } else if (reader.outOfMemory()) {
            m_openFailure = OpenFailure::OutOfMemory;
        }
        return -1;
    }
    const int bits = reader.bitsPerPixel();
    const int w = reader.width(), h = reader.height();
    // Every colour type comes out of the reading rules in one of these forms.
    if (bits != 8 && bits != 24 && bits != 32)
        return -1;
    if (PngRecord::imageBytesFor(w, h, bits, m_maxRecordBytes) == 0) {
        m_openFailure = OpenFailure::TooLarge;
        m_refusedWidth = w;
        m_refusedHeight = h;
        return -1;
    }
    // Rows without alpha are read straight into the picture they make.
    PngRecord record = bits == 8    ? PngRecord::allocateGreyInPicture(w, h, m_maxRecordBytes)
                       : bits == 24 ? PngRecord::allocateInPicture(w, h, m_maxRecordBytes)
                                    : PngRecord::allocate(w, h, bits, reader.alpha(), m_maxRecordBytes);
    if (!record || reader.rowBytes() > size_t(record.rowBytes())) {
        m_openFailure = OpenFailure::OutOfMemory;
        return -1;
    }
    reader.readRows(record.rows(), nullptr);
    m_record = std::move(record);
    m_pictureSize = pictureSizeOf(m_record);
    m_openFailure = OpenFailure::None;
    return m_pictureSize;
}

} // namespace core
