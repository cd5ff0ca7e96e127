#pragma once
// CPngLoad: reads PNG files into a PngRecord it owns (keeping the alpha channel), turns
// records into 24-bit pictures blended over a background colour (grey records into 8-bit
// grey pictures), writes pictures and records as RGB or RGBA PNG files, and crops, turns
// and scales records alpha included.
//
// Failures are return values: -1 from the file operations, null pictures and empty
// records from the others. libpng's errors and warnings, and a file that is no PNG, are
// shown through the message reporter.
//
// Its parts, in core/png/: png_load.cpp (life, reporter, own record), png_read.cpp (with
// PngRowReader, png_row_reader.h, which reads a file's header and then its rows),
// png_write.cpp (with png_codes.h, their result codes, and png_messages.cpp, libpng's
// messages), record_to_picture.cpp and png_transform.cpp (crop, turn, scale).

#include "core/colorref.h"
#include "core/picture.h"
#include "core/png/png_extra_chunks.h"
#include "core/png/png_record.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace core {

class CPngLoad {
public:
    using Reporter = std::function<void(std::string_view)>;

    // An empty reporter writes the messages to stderr.
    explicit CPngLoad(Reporter reporter = {});
    virtual ~CPngLoad();
    CPngLoad(const CPngLoad&) = delete;
    CPngLoad& operator=(const CPngLoad&) = delete;

    void setReporter(Reporter reporter);
    const Reporter& reporter() const { return m_reporter; }
    // Records whose pixel block would pass this many bytes are refused when read.
    void setMaxRecordBytes(uint64_t bytes);

    // Reads the file into the own record: 24 bits, 32 with alpha (transparency of any
    // kind, a transparent grey included), or 8 for grey without transparency. The byte
    // size of the picture PngLoad writes, or -1 (openFailure tells why).
    int64_t PngOpen(const char* path);

    // Why the last PngOpen gave -1.
    enum class OpenFailure {
        None,
        CannotRead,   // the file could not be opened: openError() is the system's error
        Told,         // no PNG, or damaged before its pixels: the reporter has said so
        TooLarge,     // more pixels than a record may hold (setMaxRecordBytes)
        OutOfMemory,
    };
    OpenFailure openFailure() const { return m_openFailure; }
    int openError() const { return m_openError; }
    // What to tell of the last failed PngOpen of the file at path: "PngOpen: ファイルアクセス
    // エラー" with the system's reason for a file that could not be opened; "%s\n%d×%d の
    // PNG 画像は大きすぎて扱えません。" with the path and the sides of its header for one too
    // large; empty when the reporter has told already or memory failed (which each caller
    // tells in its own words).
    std::string openFailureText(std::string_view path) const;

    // Writes the own record as a picture into the buffer: 24 bits, alpha blended over the
    // background, or 8-bit grey for a grey record. 0, or -1 when no record is held or the
    // buffer is too small.
    int PngLoad(std::span<uint8_t> buffer, COLORREF background);
    // The same into a new picture; null when no record is held.
    Picture PngLoadNew(COLORREF background);
    void PngAbort();

    // Writes a 24-bit picture as an RGB PNG. 0 or -1. The extra chunks go in before the
    // pixels; a profile libpng finds unfit for the picture is left out without a message
    // and without failing the write.
    int PngSave(const char* path, const Picture& pic, const PngExtraChunks& extras = {});
    // Writes a 32-bit record with alpha as RGBA, a 24-bit one without alpha as RGB. 0 or -1.
    int PngSaveRecord(const char* path, const PngRecord& record, const PngExtraChunks& extras = {});

    PngRecord* GetRecord() { return &m_record; }
    const PngRecord* GetRecord() const { return &m_record; }
    // Frees the own record and takes over the given one with its buffers.
    void AttachRecord(PngRecord&& record);
    // The byte size of the picture the own record makes (0 without a record).
    int64_t pictureSize() const { return m_pictureSize; }

    // What RecordToPicture does with a 32-bit record's alpha channel.
    enum class AlphaMode { Drop = 0, Blend = 1 };

    // A new 24-bit picture, alpha blended over the background or dropped; an 8-bit grey
    // picture of a grey record.
    static Picture RecordToPicture(const PngRecord& record, AlphaMode mode, COLORREF background);
    Picture RecordToPicture(AlphaMode mode, COLORREF background) const;
    // The own record as a picture as RecordToPicture makes it, and the record let go. A
    // record without alpha was read straight into its picture's rows, and that picture is
    // handed over without a copy. Null when no record is held or memory fails.
    Picture TakePicture(AlphaMode mode, COLORREF background);

    // A new record cut from the own record; empty when nothing is left or memory fails.
    PngRecord CropRecord(int left, int top, int right, int bottom) const;
    // Code 1 turns 90 degrees clockwise, 2 by 180, 3 counter-clockwise; other codes leave
    // the record. False (record unchanged) when memory cannot be had.
    static bool RotateRecord(PngRecord& record, int code);
    // A new record of (int)(ratio x side): box average below 1, bilinear in hundredths at
    // 1 and above. Empty on a bad ratio or when memory fails.
    static PngRecord ScaleRecord(const PngRecord& record, double ratio);
    static PngRecord FitRecord(const PngRecord& record, int width, int height);
    // Replaces the own record by its scaled copy; false (record kept) on failure.
    bool ScaleOwn(double ratio);

    // The byte size of the 24-bit picture of a width x height record: (3w + 3) / 4 x 4 x h
    // + 54.
    static int64_t pictureSizeFor(int width, int height);
    // The byte size of the picture RecordToPicture makes of the record (0 for none).
    static int64_t pictureSizeOf(const PngRecord& record);

private:
    Reporter m_reporter;
    PngRecord m_record;
    int64_t m_pictureSize = 0;
    uint64_t m_maxRecordBytes = PngRecord::kMaxImageBytes;
    OpenFailure m_openFailure = OpenFailure::None;
    int m_openError = 0;
    // The sides of the header of a file refused as too large.
    int m_refusedWidth = 0;
    int m_refusedHeight = 0;
};

} // namespace core
