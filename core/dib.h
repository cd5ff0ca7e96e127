#pragma once
// Reading and writing the headers of a packed DIB, with every size checked against
// the block that holds it.

#include "core/picture.h"

#include <cstdint>
#include <optional>

namespace core {

inline constexpr uint16_t kBitmapMark = 0x4D42; // "BM"
inline constexpr size_t kFileHeaderSize = 14;
inline constexpr size_t kInfoHeaderSize = 40;
inline constexpr size_t kPaletteOffset = 54;

// Field offsets inside the record.
namespace dib_field {
inline constexpr size_t bfType = 0, bfSize = 2, bfOffBits = 10, biSize = 14, biWidth = 18,
                        biHeight = 22, biPlanes = 26, biBitCount = 28, biCompression = 30,
                        biSizeImage = 34, biXPelsPerMeter = 38, biYPelsPerMeter = 42,
                        biClrUsed = 46, biClrImportant = 50;
}

uint16_t readLe16(const uint8_t* p);
uint32_t readLe32(const uint8_t* p);
int32_t readLeS32(const uint8_t* p);
void writeLe16(uint8_t* p, uint16_t v);
void writeLe32(uint8_t* p, uint32_t v);

// Bytes of one row of the given width and depth, padded to 4; 0 for an unknown depth
// or a width whose row does not fit in 32 bits.
uint64_t dibStride(int64_t width, int bitCount);

// What a well-formed record says about itself. Every pointer lies inside the block.
struct DibLayout {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    uint32_t stride = 0;
    uint32_t offBits = 0;
    uint32_t sizeImage = 0;   // as stored: may be 0 in records read from BMP files
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t paletteEntries = 0; // entries that really lie between offset 54 and the rows
    const uint8_t* palette = nullptr; // at offset 54, 4 bytes an entry (blue, green, red, 0)
    const uint8_t* pixels = nullptr;  // first stored row (the bottom row of the image)

    const uint8_t* row(int storedIndex) const { return pixels + size_t(storedIndex) * stride; }
    // Image row y counted from the top.
    const uint8_t* imageRow(int y) const { return row(height - 1 - y); }
    // A palette entry as 0x00RRGGBB-free triple: black for an index past the palette.
    void paletteEntry(uint32_t index, uint8_t& blue, uint8_t& green, uint8_t& red) const;
};

// Checks the record against its block: mark, 40-byte header, positive width and height,
// one of the depths 1, 4, 8, 16, 24 (or 32 when allowDepth32), no compression, rows and
// palette inside the block, a biSizeImage of 0 or one that covers the rows and fits.
std::optional<DibLayout> inspectDib(const Picture& pic, bool allowDepth32 = false);

// A new record with the headers of a new picture: "BM", biSize 40, planes 1, no
// compression, biSizeImage = height x stride, bfSize = bfOffBits + biSizeImage, the
// given resolution, room for paletteEntries entries at offset 54 (bfOffBits = 54 +
// 4 x entries), biClrUsed and biClrImportant as given. Pixels and palette are zero.
// Null when the sizes are out of range or memory cannot be had.
struct NewDib {
    int width = 0;
    int height = 0;
    int bitCount = 24;
    uint32_t paletteEntries = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
};
Picture createDib(const NewDib& spec);
// The byte size of such a record, or 0 when it is out of range (over 4 GiB, unknown depth).
uint64_t dibByteSize(const NewDib& spec);
// Writes the headers of such a record at the start of a zeroed buffer of dibByteSize bytes.
void writeDibHeader(uint8_t* buffer, const NewDib& spec);

// Writable view of a record made by createDib (or checked by inspectDib).
struct MutableDib {
    DibLayout layout;
    uint8_t* base = nullptr;
    uint8_t* palette() const { return base + kPaletteOffset; }
    uint8_t* row(int storedIndex) const { return base + layout.offBits + size_t(storedIndex) * layout.stride; }
    uint8_t* imageRow(int y) const { return row(layout.height - 1 - y); }
};
std::optional<MutableDib> mutableDib(Picture& pic, bool allowDepth32 = false);

} // namespace core
