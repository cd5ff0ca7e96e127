/*
 * Holds the thumbnails as one byte vector of packed images, filled by add from cell records or by
 * read from a catalog, and handed out again by pixels or cell. write and read are inverses: a
 * 12-byte header of mark, side and count, followed by the raw pixels.
 */
#include "browser/catalog/image_list.h"

#include "core/dib.h"

#include <cstring>
#include <new>

namespace browser {

namespace {

constexpr uint8_t kMark[4] = {'M', 'I', 'M', 'G'};

} // namespace

core::Picture whiteCell(int side)
{
    core::NewDib spec;
    spec.width = side;
    spec.height = side;
    spec.bitCount = 24;
    core::Picture cell = core::createDib(spec);
    if (auto dib = core::mutableDib(cell))
        std::memset(dib->row(0), 255, size_t(dib->layout.stride) * size_t(side));
    return cell;
}

int ImageList::add(const core::Picture& cell)
{
    const auto layout = core::inspectDib(cell);
    // The stride check makes the record's bytes one tight run that can be copied in one go. The
    // 0xFFFF cap keeps every index within ENTRY_IMAGE_MASK.
    if (!layout || layout->width != m_side || layout->height != m_side || layout->bitCount != 24 ||
        layout->stride != uint32_t(m_side) * 3 || m_count >= 0xFFFF)
        return -1;
    try {
        m_pixels.insert(m_pixels.end(), layout->pixels, layout->pixels + imageBytes());
    } catch (const std::bad_alloc&) {
        return -1;
    }
    // The index is the count before the append, so the first image gets 0.
    return m_count++;
}

const uint8_t* ImageList::pixels(int index) const
{
    if (index < 0 || index >= m_count)
        return nullptr;
    // For side 96 each image is 96 x 96 x 3 = 27648 bytes, so image 2 starts at byte 55296.
    return m_pixels.data() + size_t(index) * imageBytes();
}

core::Picture ImageList::cell(int index) const
{
    const uint8_t* source = pixels(index);
    if (!source)
        return {};
    core::Picture out = whiteCell(m_side);
    if (auto dib = core::mutableDib(out))
        std::memcpy(dib->row(0), source, imageBytes());
    return out;
}

void ImageList::clear()
{
    m_pixels.clear();
    m_count = 0;
}

void ImageList::write(std::vector<uint8_t>& out) const
{
    uint8_t header[kHeaderBytes];
    std::memcpy(header, kMark, 4);
    core::writeLe32(header + 4, uint32_t(m_side));
    core::writeLe32(header + 8, uint32_t(m_count));
    out.insert(out.end(), header, header + kHeaderBytes);
    out.insert(out.end(), m_pixels.begin(), m_pixels.end());
}

size_t ImageList::read(std::span<const uint8_t> bytes, int maxCount)
{
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMark, 4) != 0)
        return 0;
    if (core::readLe32(bytes.data() + 4) != uint32_t(m_side))
        return 0;
    const uint32_t count = core::readLe32(bytes.data() + 8);
    if (count > uint32_t(maxCount))
        return 0;
    const size_t body = size_t(count) * imageBytes();
    // The header check above makes this subtraction safe. A body of 2 images at side 48 needs 12 +
    // 13824 bytes.
    if (bytes.size() - kHeaderBytes < body)
        return 0;
    try {
        // The copy is built apart and then moved in, so a failed allocation leaves the old images
        // and count.
        std::vector<uint8_t> pixels(bytes.data() + kHeaderBytes, bytes.data() + kHeaderBytes + body);
        m_pixels = std::move(pixels);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    m_count = int(count);
    return kHeaderBytes + body;
}

} // namespace browser
