// Reading a PNG file into the own record (PngOpen).
//
// libpng reports errors by longjmp. Every setjmp of the reader is in this file, inside
// the two plain functions readHeader and readRows, whose frames hold no object with a
// destructor; what they fill lives in a PngReadSession of plain members and in buffers
// allocated before the jump point was set.

#include "core/png/png_load.h"
#include "core/png/png_codes.h"
#include "core/png/png_messages.h"
#include "core/unique_file.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <utility>

namespace core {

namespace {

using png_detail::PngMessageTarget;

using png_detail::PngReadCode;

constexpr size_t kSignatureBytes = 8;
constexpr size_t kMacBinaryHeaderBytes = 128;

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
};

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
// bits a channel; grey images stay grey and are refused by the caller.
void requestTransformations(png_structp png, png_infop info)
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
        if (png_get_bit_depth(png, info) < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        if (transparency)
            png_set_tRNS_to_alpha(png);
        break;
    default:
        break;
    }
    // Interlaced files are read whole by png_read_image, which wants this asked first.
    png_set_interlace_handling(png);
}

PngReadCode readHeader(PngReadSession* s)
{
    s->file.reset(std::fopen(s->messages.path, "rb"));
    if (!s->file)
        return PngReadCode::CannotOpen;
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
    requestTransformations(s->png, s->info);
    png_read_update_info(s->png, s->info);

    // PNG sides are at most 2^31 - 1, and libpng's own limits are lower still.
    s->width = int(png_get_image_width(s->png, s->info));
    s->height = int(png_get_image_height(s->png, s->info));
    s->bitsPerPixel = png_get_channels(s->png, s->info) * png_get_bit_depth(s->png, s->info);
    s->alpha = (png_get_color_type(s->png, s->info) & PNG_COLOR_MASK_ALPHA) ? 1 : 0;
    s->libpngRowBytes = png_get_rowbytes(s->png, s->info);
    return PngReadCode::Done;
}

// An error ends the read like its end: the rows libpng had not reached stay zero.
PngReadCode readRows(PngReadSession* s, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(s->png)))
        return PngReadCode::Done;
    png_read_image(s->png, rows);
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

int64_t CPngLoad::PngOpen(const char* path)
{
    PngAbort();
    if (!path)
        return -1;
    PngReadSession session;
    session.messages = {path, &m_reporter};
    int64_t result = -1;
    if (readHeader(&session) == PngReadCode::Done
        && (session.bitsPerPixel == 24 || session.bitsPerPixel == 32)) {
        // Rows without alpha are read straight into the picture they make.
        PngRecord record = session.bitsPerPixel == 24 && session.alpha == 0
                               ? PngRecord::allocateInPicture(session.width, session.height, m_maxRecordBytes)
                               : PngRecord::allocate(session.width, session.height, session.bitsPerPixel,
                                                     session.alpha != 0, m_maxRecordBytes);
        if (record && session.libpngRowBytes <= size_t(record.rowBytes())) {
            readRows(&session, record.rows());
            m_record = std::move(record);
            m_pictureSize = pictureSizeFor(m_record.width(), m_record.height());
            result = m_pictureSize;
        }
    }
    closeSession(&session);
    return result;
}

} // namespace core
