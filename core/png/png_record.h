#pragma once
// PngRecord: a PNG image kept with its alpha channel, 24 bits (blue, green, red) or 32 bits
// (blue, green, red, alpha) per pixel; a grey image without transparency is kept as it
// is, 8 bits (the level) per pixel. The pixel block is stored bottom-up like a picture
// (image row 0 is the last row of the block); the row pointers are top row first, which
// is the order libpng reads and writes them in.
//
// A record without alpha may live inside a picture of its depth: its block is then the
// picture's own rows (same order, same padding), and the picture is handed over whole
// without a copy. The record is that picture's only handle until then. A grey record's
// picture has a grey ramp for palette, as a grey JPEG's has.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/dib.h"
#include "core/picture.h"

namespace core {

class PngRecord {
public:
    // The largest pixel block a record may hold. The sizes are ints, and the 24-bit
    // picture made from a record must fit a picture header's 32-bit sizes as well.
    static constexpr uint64_t kMaxImageBytes = 0x7FFFFFFFu - 54u;

    PngRecord() = default;
    PngRecord(PngRecord&& other) noexcept;
    PngRecord& operator=(PngRecord&& other) noexcept;
    PngRecord(const PngRecord&) = delete;
    PngRecord& operator=(const PngRecord&) = delete;

    // ((bitsPerPixel x width + 31) / 32) x 4; 0 for a depth other than 8, 24 or 32.
    static uint64_t rowBytesFor(int width, int bitsPerPixel);
    // rowBytes x height, or 0 when the block would be empty, overflow or pass maxBytes.
    static uint64_t imageBytesFor(int width, int height, int bitsPerPixel,
                                  uint64_t maxBytes = kMaxImageBytes);

    // A record of zeroed pixels (so every row's padding is 0) with 8 significant bits in
    // each channel; an empty record when the size is refused or memory cannot be had.
    static PngRecord allocate(int width, int height, int bitsPerPixel, bool alpha,
                              uint64_t maxBytes = kMaxImageBytes);

    // A 24-bit record without alpha whose block is the rows of a new 24-bit picture with
    // the record's sides (headers as createDib writes them, rows zeroed); an empty record
    // when the size is refused or memory cannot be had.
    static PngRecord allocateInPicture(int width, int height, uint64_t maxBytes = kMaxImageBytes);
    // The same for an 8-bit grey record, in an 8-bit picture whose palette is the grey
    // ramp (256 entries, i, i, i).
    static PngRecord allocateGreyInPicture(int width, int height, uint64_t maxBytes = kMaxImageBytes);

    // Whether the rows lie in a picture that takePicture hands over.
    bool inPicture() const { return bool(m_picture); }
    // The picture whose rows hold this record, and the record emptied; a null picture
    // (record kept) for a record of its own block.
    Picture takePicture();

    // Frees the buffers and clears every field.
    void reset();

    explicit operator bool() const { return m_pixels != nullptr; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int bitsPerPixel() const { return m_bitsPerPixel; }
    int bytesPerPixel() const { return m_bitsPerPixel / 8; }
    int alpha() const { return m_alpha; }
    int rowBytes() const { return m_rowBytes; }
    int imageBytes() const { return m_imageBytes; }

    // Image row y, counted from the top.
    uint8_t* row(int y) { return m_rows[size_t(y)]; }
    const uint8_t* row(int y) const { return m_rows[size_t(y)]; }
    // The row pointer array, top row first, as libpng takes it.
    uint8_t** rows() { return m_rows.get(); }
    // Row index in storage order: stored row 0 is the bottom row of the image.
    uint8_t* storedRow(int index) { return m_pixels + size_t(index) * size_t(m_rowBytes); }
    const uint8_t* storedRow(int index) const { return m_pixels + size_t(index) * size_t(m_rowBytes); }
    uint8_t* pixels() { return m_pixels; }
    const uint8_t* pixels() const { return m_pixels; }

    // Red, green, blue, grey, alpha.
    std::array<uint8_t, 5>& significantBits() { return m_significantBits; }
    const std::array<uint8_t, 5>& significantBits() const { return m_significantBits; }

private:
    // A record without alpha in the rows of a new picture of the layout's sides and depth.
    static PngRecord inPicture(const NewDib& layout, uint64_t maxBytes);
    // Points the row pointers at the block, top row first.
    void pointRows();

    struct FreeBlock {
        void operator()(void* p) const { std::free(p); }
    };

    int m_width = 0;
    int m_height = 0;
    int m_bitsPerPixel = 0;
    int m_alpha = 0;
    int m_rowBytes = 0;
    int m_imageBytes = 0;
    // The pixel block: m_ownBlock, or the rows of m_picture. A zeroed pixel block either
    // way: large blocks come as untouched zero pages, so a huge header costs no memory
    // until rows are really decoded into it.
    uint8_t* m_pixels = nullptr;
    std::unique_ptr<uint8_t[], FreeBlock> m_ownBlock;
    Picture m_picture;
    std::unique_ptr<uint8_t*[], FreeBlock> m_rows;
    std::array<uint8_t, 5> m_significantBits{};
};

} // namespace core
