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
#include <vector>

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
    const PictureMetadata* metadata = nullptr;
    png_textp texts = nullptr;
    int textCount = 0;
};

// The checks libpng makes again when it writes the iCCP chunk, where a failure would
// stop the whole write: a header, the length the header gives, and for version 4
// profiles a length in whole 4-byte units.
bool profileWritable(const std::vector<uint8_t>& profile)
{
    if (profile.size() < 132 || profile.size() > PNG_UINT_31_MAX)
        return false;
    const png_uint_32 declared = png_get_uint_32(profile.data());
    return declared == profile.size() && (profile[8] <= 3 || profile.size() % 4 == 0);
}

void dropWarning(png_structp, png_const_charp) {}

// libpng checks the profile against the picture's colour type here. What it finds wrong
// makes it refuse the profile, which is then left out: the pixels are still worth their
// file, and the user is not told about a profile they cannot change.
void setProfile(PngWriteSession* s)
{
    if (!profileWritable(s->metadata->iccProfile))
        return;
    png_set_benign_errors(s->png, 1);
    png_set_option(s->png, PNG_SKIP_sRGB_CHECK_PROFILE, PNG_OPTION_ON);
    png_set_error_fn(s->png, &s->messages, png_detail::reportLibpngError, dropWarning);
    png_set_iCCP(s->png, s->info, "ICC Profile", PNG_COMPRESSION_TYPE_BASE,
                 s->metadata->iccProfile.data(), png_uint_32(s->metadata->iccProfile.size()));
    png_set_error_fn(s->png, &s->messages, png_detail::reportLibpngError,
                     png_detail::reportLibpngWarning);
}

void setExtraChunks(PngWriteSession* s)
{
    if (s->metadata && !s->metadata->iccProfile.empty())
        setProfile(s);
    if (s->metadata && !s->metadata->exif.empty() && s->metadata->exif.size() <= PNG_UINT_31_MAX)
        png_set_eXIf_1(s->png, s->info, png_uint_32(s->metadata->exif.size()),
                       const_cast<png_bytep>(s->metadata->exif.data()));
    if (s->textCount > 0)
        png_set_text(s->png, s->info, s->texts, s->textCount);
}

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
    setExtraChunks(s);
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

// The text chunks as libpng takes them; they point into the texts.
std::vector<png_text> pngTexts(const std::vector<PngText>& texts)
{
    std::vector<png_text> out;
    for (const PngText& t : texts) {
        png_text chunk{};
        chunk.compression = PNG_TEXT_COMPRESSION_NONE;
        chunk.key = const_cast<png_charp>(t.keyword.c_str());
        chunk.text = const_cast<png_charp>(t.text.c_str());
        chunk.text_length = t.text.size();
        out.push_back(chunk);
    }
    return out;
}

PngWriteCode saveRecord(const char* path, const PngRecord& record, const CPngLoad::Reporter* reporter,
                        const PngExtraChunks& extras, int32_t xPelsPerMeter = 0, int32_t yPelsPerMeter = 0)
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
    session.metadata = &extras.metadata;
    std::vector<png_text> texts = pngTexts(extras.texts);
    session.texts = texts.data();
    session.textCount = int(texts.size());
    PngWriteCode code = writeFile(&session);
    closeSession(&session, code);
    return code;
}

} // namespace

int CPngLoad::PngSaveRecord(const char* path, const PngRecord& record, const PngExtraChunks& extras)
{
    return saveRecord(path, record, &m_reporter, extras) == PngWriteCode::Written ? 0 : -1;
}

int CPngLoad::PngSave(const char* path, const Picture& pic, const PngExtraChunks& extras)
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
        saveRecord(path, record, &m_reporter, extras, layout->xPelsPerMeter, layout->yPelsPerMeter);
    return code == PngWriteCode::Written ? 0 : -1;
}

} // namespace core
