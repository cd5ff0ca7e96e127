#include "core/png/png_record.h"

#include "core/dib.h"
#include "core/pixel_block.h"

#include <utility>

namespace core {

PngRecord::PngRecord(PngRecord&& other) noexcept { *this = std::move(other); }

PngRecord& PngRecord::operator=(PngRecord&& other) noexcept
{
    if (this != &other) {
        m_width = other.m_width;
        m_height = other.m_height;
        m_bitsPerPixel = other.m_bitsPerPixel;
        m_alpha = other.m_alpha;
        m_rowBytes = other.m_rowBytes;
        m_imageBytes = other.m_imageBytes;
        m_pixels = other.m_pixels;
        m_ownBlock = std::move(other.m_ownBlock);
        m_picture = std::move(other.m_picture);
        m_rows = std::move(other.m_rows);
        m_significantBits = other.m_significantBits;
        other.reset();
    }
    return *this;
}

uint64_t PngRecord::rowBytesFor(int width, int bitsPerPixel)
{
    if (width <= 0 || (bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32))
        return 0;
    return (uint64_t(bitsPerPixel) * uint64_t(width) + 31) / 32 * 4;
}

uint64_t PngRecord::imageBytesFor(int width, int height, int bitsPerPixel, uint64_t maxBytes)
{
    const uint64_t rowBytes = rowBytesFor(width, bitsPerPixel);
    if (rowBytes == 0 || height <= 0 || maxBytes > kMaxImageBytes)
        return 0;
    // Both factors are below 2^38, so the product cannot wrap.
    const uint64_t bytes = rowBytes * uint64_t(height);
    return bytes > maxBytes ? 0 : bytes;
}

PngRecord PngRecord::allocate(int width, int height, int bitsPerPixel, bool alpha, uint64_t maxBytes)
{
    PngRecord r;
    const uint64_t bytes = imageBytesFor(width, height, bitsPerPixel, maxBytes);
    if (bytes == 0)
        return r;
    r.m_ownBlock.reset(allocateZeroedPixels(size_t(bytes)));
    r.m_rows.reset(static_cast<uint8_t**>(std::calloc(size_t(height), sizeof(uint8_t*))));
    if (!r.m_ownBlock || !r.m_rows) {
        r.reset();
        return r;
    }
    r.m_pixels = r.m_ownBlock.get();
    r.m_width = width;
    r.m_height = height;
    r.m_bitsPerPixel = bitsPerPixel;
    r.m_alpha = alpha ? 1 : 0;
    r.m_rowBytes = int(rowBytesFor(width, bitsPerPixel));
    r.m_imageBytes = int(bytes);
    r.pointRows();
    r.m_significantBits.fill(8);
    return r;
}

PngRecord PngRecord::allocateInPicture(int width, int height, uint64_t maxBytes)
{
    NewDib spec;
    spec.width = width;
    spec.height = height;
    spec.bitCount = 24;
    return inPicture(spec, maxBytes);
}

PngRecord PngRecord::allocateGreyInPicture(int width, int height, uint64_t maxBytes)
{
    NewDib spec;
    spec.width = width;
    spec.height = height;
    spec.bitCount = 8;
    spec.paletteEntries = spec.clrUsed = spec.clrImportant = 256;
    PngRecord r = inPicture(spec, maxBytes);
    if (r) {
        uint8_t* palette = r.m_picture.mutableData() + kPaletteOffset;
        for (int i = 0; i < 256; ++i, palette += 4)
            palette[0] = palette[1] = palette[2] = uint8_t(i);
    }
    return r;
}

PngRecord PngRecord::inPicture(const NewDib& spec, uint64_t maxBytes)
{
    PngRecord r;
    const uint64_t bytes = imageBytesFor(spec.width, spec.height, spec.bitCount, maxBytes);
    if (bytes == 0)
        return r;
    // A picture's rows are padded to 4 bytes exactly as a record's of its depth are.
    r.m_picture = createDib(spec);
    r.m_rows.reset(static_cast<uint8_t**>(std::calloc(size_t(spec.height), sizeof(uint8_t*))));
    if (!r.m_picture || !r.m_rows) {
        r.reset();
        return r;
    }
    r.m_pixels = r.m_picture.mutableData() + kPaletteOffset + 4 * size_t(spec.paletteEntries);
    r.m_width = spec.width;
    r.m_height = spec.height;
    r.m_bitsPerPixel = spec.bitCount;
    r.m_alpha = 0;
    r.m_rowBytes = int(rowBytesFor(spec.width, spec.bitCount));
    r.m_imageBytes = int(bytes);
    r.pointRows();
    r.m_significantBits.fill(8);
    return r;
}

void PngRecord::pointRows()
{
    for (int y = 0; y < m_height; ++y)
        m_rows[size_t(y)] = m_pixels + size_t(m_height - 1 - y) * size_t(m_rowBytes);
}

Picture PngRecord::takePicture()
{
    if (!m_picture)
        return {};
    Picture pic = std::move(m_picture);
    reset();
    return pic;
}

void PngRecord::reset()
{
    m_pixels = nullptr;
    m_ownBlock.reset();
    m_picture = {};
    m_rows.reset();
    m_width = m_height = m_bitsPerPixel = m_alpha = m_rowBytes = m_imageBytes = 0;
    m_significantBits.fill(0);
}

} // namespace core
