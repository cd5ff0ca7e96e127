#include "core/dib.h"

#include <limits>

namespace core {

uint16_t readLe16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t readLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
int32_t readLeS32(const uint8_t* p) { return int32_t(readLe32(p)); }
void writeLe16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void writeLe32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

uint64_t dibStride(int64_t width, int bitCount)
{
    if (width <= 0)
        return 0;
    uint64_t rowBits;
    switch (bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32:
        rowBits = uint64_t(width) * uint64_t(bitCount);
        break;
    default:
        return 0;
    }
    uint64_t stride = (rowBits + 31) / 32 * 4;
    return stride > std::numeric_limits<uint32_t>::max() ? 0 : stride;
}

void DibLayout::paletteEntry(uint32_t index, uint8_t& blue, uint8_t& green, uint8_t& red) const
{
    if (index >= paletteEntries) {
        blue = green = red = 0;
        return;
    }
    const uint8_t* e = palette + size_t(index) * 4;
    blue = e[0];
    green = e[1];
    red = e[2];
}

std::optional<DibLayout> inspectDib(const Picture& pic, bool allowDepth32)
{
    if (!pic || pic.size() < kPaletteOffset)
        return std::nullopt;
    const uint8_t* b = pic.data();
    if (readLe16(b + dib_field::bfType) != kBitmapMark)
        return std::nullopt;
    if (readLe32(b + dib_field::biSize) != kInfoHeaderSize)
        return std::nullopt;
    if (readLe32(b + dib_field::biCompression) != 0)
        return std::nullopt;

    DibLayout l;
    l.width = readLeS32(b + dib_field::biWidth);
    l.height = readLeS32(b + dib_field::biHeight);
    l.bitCount = readLe16(b + dib_field::biBitCount);
    l.offBits = readLe32(b + dib_field::bfOffBits);
    l.sizeImage = readLe32(b + dib_field::biSizeImage);
    l.xPelsPerMeter = readLeS32(b + dib_field::biXPelsPerMeter);
    l.yPelsPerMeter = readLeS32(b + dib_field::biYPelsPerMeter);
    l.clrUsed = readLe32(b + dib_field::biClrUsed);
    if (l.width <= 0 || l.height <= 0)
        return std::nullopt;
    if (l.bitCount == 32 ? !allowDepth32 : dibStride(1, l.bitCount) == 0)
        return std::nullopt;

    const uint64_t stride = dibStride(l.width, l.bitCount);
    if (stride == 0 || l.offBits < kPaletteOffset || l.offBits > pic.size())
        return std::nullopt;
    const uint64_t rows = stride * uint64_t(l.height); // < 2^63: both factors < 2^32
    if (rows > pic.size() - l.offBits)
        return std::nullopt;
    if (l.sizeImage != 0 && (l.sizeImage < rows || l.sizeImage > pic.size() - l.offBits))
        return std::nullopt;

    l.stride = uint32_t(stride);
    l.paletteEntries = (l.offBits - uint32_t(kPaletteOffset)) / 4;
    l.palette = b + kPaletteOffset;
    l.pixels = b + l.offBits;
    return l;
}

uint64_t dibByteSize(const NewDib& spec)
{
    const uint64_t stride = dibStride(spec.width, spec.bitCount);
    if (stride == 0 || spec.height <= 0 || spec.paletteEntries > 256)
        return 0;
    const uint64_t image = stride * uint64_t(spec.height);
    const uint64_t offBits = kPaletteOffset + uint64_t(spec.paletteEntries) * 4;
    if (image > std::numeric_limits<uint32_t>::max() - offBits)
        return 0;
    return offBits + image;
}

void writeDibHeader(uint8_t* b, const NewDib& spec)
{
    const uint64_t total = dibByteSize(spec);
    const uint32_t offBits = uint32_t(kPaletteOffset + spec.paletteEntries * 4);
    writeLe16(b + dib_field::bfType, kBitmapMark);
    writeLe32(b + dib_field::bfSize, uint32_t(total));
    writeLe16(b + 6, 0);
    writeLe16(b + 8, 0);
    writeLe32(b + dib_field::bfOffBits, offBits);
    writeLe32(b + dib_field::biSize, kInfoHeaderSize);
    writeLe32(b + dib_field::biWidth, uint32_t(spec.width));
    writeLe32(b + dib_field::biHeight, uint32_t(spec.height));
    writeLe16(b + dib_field::biPlanes, 1);
    writeLe16(b + dib_field::biBitCount, uint16_t(spec.bitCount));
    writeLe32(b + dib_field::biCompression, 0);
    writeLe32(b + dib_field::biSizeImage, uint32_t(total - offBits));
    writeLe32(b + dib_field::biXPelsPerMeter, uint32_t(spec.xPelsPerMeter));
    writeLe32(b + dib_field::biYPelsPerMeter, uint32_t(spec.yPelsPerMeter));
    writeLe32(b + dib_field::biClrUsed, spec.clrUsed);
    writeLe32(b + dib_field::biClrImportant, spec.clrImportant);
}

Picture createDib(const NewDib& spec)
{
    const uint64_t total = dibByteSize(spec);
    if (total == 0)
        return {};
    Picture pic = Picture::allocate(size_t(total));
    if (!pic)
        return {};
    writeDibHeader(pic.mutableData(), spec);
    return pic;
}

std::optional<MutableDib> mutableDib(Picture& pic, bool allowDepth32)
{
    auto layout = inspectDib(pic, allowDepth32);
    if (!layout)
        return std::nullopt;
    MutableDib m;
    m.base = pic.mutableData();
    if (!m.base)
        return std::nullopt;
    // The block may have moved when it was detached: rebase the read pointers.
    m.layout = *layout;
    m.layout.palette = m.base + kPaletteOffset;
    m.layout.pixels = m.base + layout->offBits;
    return m;
}

} // namespace core
