// Writing pictures and records as PNG files (PngSave, PngSaveRecord).
//
// libpng reports errors by longjmp. The only setjmp of the writer is in writeFile, a
// plain function whose frame holds no object with a destructor.

#include "core/dib.h"
#include "core/png/png_load.h"
#include "core/png/png_codes.h"
#include "core/png/png_messages.h"
#include "core/unique_file.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace core {

namespace {

using png_detail::PngMessageTarget;

using png_detail::PngWriteCode;

constexpr int kCompressionLevel = 6;
constexpr int kCompressionMemLevel = 9;

struct PngWriteSession {
    PngMessageTarget messages;
    core::UniqueFile file;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool alpha = false;
    bool writeSignificantBits = false;
    png_color_8 significantBits{};
    // Pixels per metre for a pHYs chunk; none is written while either is 0.
    png_uint_32 xPelsPerMeter = 0;
    png_uint_32 yPelsPerMeter = 0;
    png_bytepp rows = nullptr;
};

PngWriteCode writeFile(PngWriteSession* s)
{
    s->file.reset(std::fopen(s->messages.path, "wb"));
    if (!s->file)
        return PngWriteCode::CannotOpen;
    s->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s->messages,
                                     png_detail::reportLibpngError, png_detail::reportLibpngWarning);
    if (!s->png)
        return PngWriteCode::NoLibpng;
    s->info = png_create_info_struct(s->png);
    if (!s->info)
        return PngWriteCode::NoLibpng;

    if (setjmp(png_jmpbuf(s->png)))
        return PngWriteCode::Stopped;
    png_init_io(s->png, s->file.get());
    png_set_compression_level(s->png, kCompressionLevel);
    png_set_compression_mem_level(s->png, kCompressionMemLevel);
    png_set_IHDR(s->png, s->info, s->width, s->height, 8,
                 s->alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (s->writeSignificantBits)
        png_set_sBIT(s->png, s->info, &s->significantBits);
    if (s->xPelsPerMeter > 0 && s->yPelsPerMeter > 0)
        png_set_pHYs(s->png, s->info, s->xPelsPerMeter, s->yPelsPerMeter, PNG_RESOLUTION_METER);
    png_write_info(s->png, s->info);
    png_set_bgr(s->png);
    png_write_image(s->png, s->rows);
    png_write_end(s->png, s->info);
    return PngWriteCode::Written;
}

void closeSession(PngWriteSession* s, PngWriteCode& code)
{
    if (s->png)
        png_destroy_write_struct(&s->png, s->info ? &s->info : nullptr);
    // A failed close means the last bytes never reached the disk.
    if (s->file && !core::closeFile(s->file) && code == PngWriteCode::Written)
        code = PngWriteCode::CannotClose;
    s->png = nullptr;
    s->info = nullptr;
}

bool writable(const PngRecord& record)
{
    return record && ((record.bitsPerPixel() == 32 && record.alpha() == 1)
                      || (record.bitsPerPixel() == 24 && record.alpha() == 0));
}

PngWriteCode saveRecord(const char* path, const PngRecord& record, const CPngLoad::Reporter* reporter,
               int32_t xPelsPerMeter = 0, int32_t yPelsPerMeter = 0)
{
    if (!writable(record))
        return PngWriteCode::NotWritable;
    if (!path)
        return PngWriteCode::CannotOpen;
    PngWriteSession session;
    session.messages = {path, reporter};
    session.width = png_uint_32(record.width());
    session.height = png_uint_32(record.height());
    session.alpha = record.alpha() == 1;
    session.xPelsPerMeter = png_uint_32(xPelsPerMeter > 0 ? xPelsPerMeter : 0);
    session.yPelsPerMeter = png_uint_32(yPelsPerMeter > 0 ? yPelsPerMeter : 0);
    const auto& bits = record.significantBits();
    session.significantBits = {bits[0], bits[1], bits[2], bits[3], bits[4]};
    session.writeSignificantBits = false;
    for (uint8_t b : bits)
        session.writeSignificantBits = session.writeSignificantBits || b != 8;
    // libpng copies each row before reordering its channels, so the rows stay as they are.
    session.rows = const_cast<PngRecord&>(record).rows();
    PngWriteCode code = writeFile(&session);
    closeSession(&session, code);
    return code;
}

} // namespace

int CPngLoad::PngSaveRecord(const char* path, const PngRecord& record)
{
    return saveRecord(path, record, &m_reporter) == PngWriteCode::Written ? 0 : -1;
}

int CPngLoad::PngSave(const char* path, const Picture& pic)
{
    const auto layout = inspectDib(pic);
    if (!layout || layout->bitCount != 24)
        return -1;
    PngRecord record = PngRecord::allocate(layout->width, layout->height, 24, false);
    if (!record)
        return -1;
    // Both are bottom-up with rows padded to 4 bytes, so the blocks have the same layout.
    std::memcpy(record.pixels(), layout->pixels, size_t(record.imageBytes()));
    // The picture's resolution goes with it; a record has none of its own.
    const PngWriteCode code =
        saveRecord(path, record, &m_reporter, layout->xPelsPerMeter, layout->yPelsPerMeter);
    return code == PngWriteCode::Written ? 0 : -1;
}

} // namespace core
