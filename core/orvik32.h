#pragma once
// Our imaging library: codecs, reduction, enlargement, sharpening, colour reduction,
// rotation and gzip packing for packed-DIB pictures (see picture.h).
//
// Results follow the library's conventions: a picture operation returns a new picture
// or a null one; an int result is 0 (or a size) on success and negative on failure.
// Nothing here shows a window or throws.

#include "core/metadata/picture_metadata.h"
#include "core/picture.h"
#include "core/row_progress.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace orvik {

using core::Picture;

// Reductions (0 < ratio < 1) and the row filters the picture operations are built on.
class CDibCtrlSubs {
public:
    // Every ThinOut call returns a picture whose sides are the source's scaled and
    // truncated (at least 1), made by area averaging: each source pixel adds to the
    // target pixels it overlaps in proportion to the overlap. The source stays.
    Picture ThinOutBmtoGrey(const Picture& src, double ratio);   // 1-bit -> 8-bit grey
    Picture ThinOutGreytoGrey(const Picture& src, double ratio); // 8-bit grey -> 8-bit grey
    Picture ThinOutPaltoDir(const Picture& src, double ratio);   // 8-bit palette -> 24-bit
    Picture ThinOutDirtoDir(const Picture& src, double ratio);   // 16-bit -> 16-bit
    Picture ThinOutColtoCol(const Picture& src, double ratio);   // 24-bit -> 24-bit
    Picture ThinOutSimple(const Picture& src, double ratio);     // any depth, same depth

    // Smooth enlargement of bottom-up rows padded to 4 bytes into 24-bit rows padded to
    // 4 bytes. Mode 1: 24-bit source, null tables. Mode 0: 8-bit index source looked up
    // in the three 256-entry tables. 0 on success, negative on bad arguments.
    int Smooth24(const uint8_t* srcRows, int mode, uint8_t* dstRows, int srcW, int srcH,
                 int dstW, int dstH, const uint8_t* blue, const uint8_t* green,
                 const uint8_t* red);

    // Sharpens the rectangle [x0, x1) x [y0, y1) of 24-bit rows (padded to 4) into the
    // target rows; target may equal source. Larger strength sharpens more.
    int SharpConv(const uint8_t* rows, int w, int h, uint8_t* targetRows, int x0, int y0,
                  int x1, int y1, int strength);
};

// 24-bit to 8-bit colour reduction with error diffusion.
class CErrorDef {
public:
    // Chooses up to `colours` (at most 256) colours for the picture, writes them to the
    // three arrays (unused entries 0) and the diffused indices to the target rows.
    // 0 on success, negative on failure.
    int Conv24to8(const uint8_t* srcRows, int srcStride, uint8_t* dstRows, int dstStride,
                  int w, int h, uint8_t* red, uint8_t* green, uint8_t* blue, int colours);
};

// JPEG through libjpeg-turbo.
class CJpgLoad {
public:
    CJpgLoad();
    ~CJpgLoad();
    CJpgLoad(const CJpgLoad&) = delete;
    CJpgLoad& operator=(const CJpgLoad&) = delete;

    // Reads the header; stores the byte size of the packed DIB that JpgLoad writes.
    int JpgOpen(const char* path, size_t* size);
    // Decodes into a zeroed buffer of at least the size JpgOpen gave; releases the file.
    int JpgLoad(std::span<uint8_t> buffer);
    // JpgLoad in two steps, for a record that others read while its rows come in: the
    // headers and palette written into the zeroed buffer (0, or -3 when it is too small,
    // the file released then), and afterwards the rows decoded into it from the top, their
    // count published to progress when one is given (0, or -2 on a damaged file; the
    // file is released either way).
    int JpgStartRecord(std::span<uint8_t> buffer);
    int JpgLoadRows(std::span<uint8_t> buffer, core::RowProgress* progress);
    void JpgAbort();
    // 24-bit, 16-bit and 8-bit pictures (grey palettes as grey JPEG). The metadata goes
    // in as given: the EXIF block as an APP1 marker when it fits one, the profile in
    // APP2 markers.
    int JpgSave(const char* path, const Picture& pic, const core::PictureMetadata& metadata = {});

    int width() const { return m_width; }
    int height() const { return m_height; }

    static constexpr int kQuality = 92;

private:
    struct Reader;
    // 0 when a reader is open and the buffer holds its record; -1 without a reader, -3
    // (the reader let go) for a buffer too small.
    int checkBuffer(std::span<uint8_t> buffer);

    Reader* m_reader = nullptr;
    int m_width = 0;
    int m_height = 0;
};

// TIFF through libtiff.
class CTiffLoad {
public:
    CTiffLoad();
    ~CTiffLoad();
    CTiffLoad(const CTiffLoad&) = delete;
    CTiffLoad& operator=(const CTiffLoad&) = delete;

    int TifOpen(const char* path, size_t* size);
    int TifLoad(std::span<uint8_t> buffer);
    void TifAbort();
    // 1: the next saves compress (LZW for colour and grey, CCITT Group 4 for bilevel).
    void TifCompressCtrl(int on) { m_compress = on != 0; }
    // The metadata goes in as given (see tiff_writer.h).
    int TifSave(const char* path, const Picture& pic, // 1-, 4-, 8-, 16-, 24-bit
                const core::PictureMetadata& metadata = {});
    int TifSaveGray8(const char* path, const Picture& pic, // 8-bit, written as grey
                     const core::PictureMetadata& metadata = {});

    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    struct Reader;
    Reader* m_reader = nullptr;
    bool m_compress = false;
    int m_width = 0;
    int m_height = 0;
};

// GIF through giflib.
class CGifLoad {
public:
    CGifLoad();
    ~CGifLoad();
    CGifLoad(const CGifLoad&) = delete;
    CGifLoad& operator=(const CGifLoad&) = delete;

    // The byte size of the packed DIB GifLoad writes, or negative.
    int64_t GifOpen(const char* path);
    int GifLoad(std::span<uint8_t> buffer);
    void GifAbort();
    int GifSave(const char* path, const Picture& pic); // 1-, 4-, 8-bit palette pictures

    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    struct Reader;
    Reader* m_reader = nullptr;
    int m_width = 0;
    int m_height = 0;
};

// Lossless quarter turns, clockwise, of 1-, 4-, 8-, 16- and 24-bit pictures.
class CRotation {
public:
    Picture Rotate90(const Picture& pic);
    Picture Rotate180(const Picture& pic);
    Picture Rotate270(const Picture& pic);
    // Code 1, 2 or 3 = 90, 180, 270 degrees; other codes give null.
    Picture RotateDIB(int code, const Picture& pic);
};

// gzip packing of byte blocks (zlib's gzip format).
class CGzpack {
public:
    // Packs `count` bytes into the file at path; the name is stored in the gzip header
    // when not empty. 0 or negative.
    int GzSave(const char* name, size_t count, const uint8_t* bytes, const char* path);
    // A packed block that unpacks to more than this is taken as damaged or hostile.
    static constexpr int64_t kMaxUnpacked = int64_t(1) << 31;

    // The unpacked length of the file, or negative (also when it would exceed limit:
    // unpacking stops there, so a small hostile file cannot keep it busy for long).
    int64_t GzInfo(const char* path, int64_t limit = kMaxUnpacked);
    // Unpacks the file into a buffer of at least GzInfo bytes. 0 or negative.
    int GzLoad(const char* path, std::span<uint8_t> buffer);
};

// The last occurrence of ch in text, or null. In UTF-8 no byte of a multi-byte
// character can equal an ASCII character, so a plain byte scan is the right one.
const char* xstrrchr(const char* text, int ch);

} // namespace orvik
