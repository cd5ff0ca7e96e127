#pragma once
// What the picture operations share when they make a new record from a checked source:
// the new headers (with the source's resolution), palette entries and pixel indices.

#include "core/dib.h"

#include <cstdint>

namespace core {

// Headers of a new picture of the given size and depth, resolution carried over.
inline NewDib derivedDib(const DibLayout& src, int width, int height, int bitCount)
{
    NewDib spec;
    spec.width = width;
    spec.height = height;
    spec.bitCount = bitCount;
    spec.xPelsPerMeter = src.xPelsPerMeter;
    spec.yPelsPerMeter = src.yPelsPerMeter;
    return spec;
}

inline void setPaletteEntry(uint8_t* palette, uint32_t index, uint8_t blue, uint8_t green, uint8_t red)
{
    uint8_t* e = palette + size_t(index) * 4;
    e[0] = blue;
    e[1] = green;
    e[2] = red;
    e[3] = 0;
}

// 256 grey entries; level i at index i, or level 255 - i when not rising.
inline void writeGreyPalette(uint8_t* palette, bool rising)
{
    for (uint32_t i = 0; i < 256; ++i) {
        const uint8_t level = uint8_t(rising ? i : 255 - i);
        setPaletteEntry(palette, i, level, level, level);
    }
}

// The palette index of pixel x of a 1-, 4- or 8-bit row.
inline uint32_t paletteIndexAt(const uint8_t* row, int x, int bitCount)
{
    switch (bitCount) {
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1u;
    case 4: return x % 2 ? row[x / 2] & 15u : uint32_t(row[x / 2] >> 4);
    default: return row[x];
    }
}

inline void setBit(uint8_t* row, int x) { row[x / 8] = uint8_t(row[x / 8] | (0x80 >> (x % 8))); }

} // namespace core
