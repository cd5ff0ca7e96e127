#pragma once
// A record being decoded into a caller's buffer: the codecs write the headers first and
// then fill the palette and the rows in place.

#include "core/dib.h"

#include <cstddef>
#include <cstdint>

namespace orvik {

struct DibBuffer {
    uint8_t* base = nullptr;
    uint8_t* pixels = nullptr;
    size_t stride = 0;
    int height = 0;

    uint8_t* palette() const { return base + core::kPaletteOffset; }
    // Image row y counted from the top.
    uint8_t* imageRow(int y) const { return pixels + size_t(height - 1 - y) * stride; }
};

// Where the palette and rows of `spec` lie in a buffer of at least dibByteSize(spec)
// bytes whose headers are written already.
inline DibBuffer dibBufferOf(uint8_t* buffer, const core::NewDib& spec)
{
    DibBuffer out;
    out.base = buffer;
    out.pixels = buffer + core::kPaletteOffset + size_t(spec.paletteEntries) * 4;
    out.stride = size_t(core::dibStride(spec.width, spec.bitCount));
    out.height = spec.height;
    return out;
}

// Writes the headers of `spec` into a zeroed buffer of at least dibByteSize(spec) bytes.
inline DibBuffer startDib(uint8_t* buffer, const core::NewDib& spec)
{
    core::writeDibHeader(buffer, spec);
    return dibBufferOf(buffer, spec);
}

} // namespace orvik
