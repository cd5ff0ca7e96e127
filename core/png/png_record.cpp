#include "core/png/png_record.h"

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
        m_pixels = std::move(other.m_pixels);
        m_rows = std::move(other.m_rows);
        m_significantBits = other.m_significantBits;
        other.reset();
    }
    return *this;
}

uint64_t PngRecord::rowBytesFor(int width, int bitsPerPixel)
{
    if (width <= 0 || (bitsPerPixel != 24 && bitsPerPixel != 32))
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
    r.m_pixels.reset(static_cast<uint8_t*>(std::calloc(size_t(bytes), 1)));
    r.m_rows.reset(static_cast<uint8_t**>(std::calloc(size_t(height), sizeof(uint8_t*))));
    if (!r.m_pixels || !r.m_rows) {
        r.reset();
        return r;
    }
    r.m_width = width;
    r.m_height = height;
    r.m_bitsPerPixel = bitsPerPixel;
    r.m_alpha = alpha ? 1 : 0;
    r.m_rowBytes = int(rowBytesFor(width, bitsPerPixel));
    r.m_imageBytes = int(bytes);
    for (int y = 0; y < height; ++y)
        r.m_rows[size_t(y)] = r.storedRow(height - 1 - y);
    r.m_significantBits.fill(8);
    return r;
}

void PngRecord::reset()
{
    m_pixels.reset();
    m_rows.reset();
    m_width = m_height = m_bitsPerPixel = m_alpha = m_rowBytes = m_imageBytes = 0;
    m_significantBits.fill(0);
}

} // namespace core
