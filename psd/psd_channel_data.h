#pragma once
// The compressed channels of layers and patterns: read into a shared scratch buffer and
// checked by decoding them, without keeping the pixels.

#include "psd/psd_input.h"

#include <cstdint>
#include <vector>

namespace psd {

// The compressed bytes of every channel of the section pass through this buffer; it only
// grows, by doubling, so documents of many similar layers allocate it a few times.
class ChannelScratch {
public:
    // Reads count bytes. -5 when the file holds fewer (nothing is allocated for bytes the
    // file cannot back).
    int read(PsdInput& in, uint64_t count);
    const uint8_t* data() const { return m_bytes.data(); }
    size_t size() const { return m_size; }
    void release();

private:
    std::vector<uint8_t> m_bytes;
    size_t m_size = 0;
};

// One plane's geometry: its byte size, the rows of its PackBits table and the depth.
struct PlaneShape {
    uint64_t size = 0;
    uint64_t rows = 0;
    int depth = 8;
};

// Bytes of a plane of width x height samples at depth 1, 8 or 16; negative sides give
// what their product gives (0 or less means no plane).
int64_t planeBytes(int64_t width, int64_t height, int depth);

// Decodes data (the channel after its compression field) by compression: 0 raw, 1
// PackBits with its row table (depth 8 or 16, decoding to exactly the plane), 2 and 3
// zip. 0, -3 (PackBits at depth 1, a wrong decoded total, an unknown compression) or -101.
int checkChannelData(uint16_t compression, const uint8_t* data, size_t size, const PlaneShape& plane);

} // namespace psd
