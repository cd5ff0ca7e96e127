#pragma once
// One layer channel decoded straight from the file, raw, PackBits or zip (with or without
// prediction), a band of rows at a time and keeping only the columns the picture shows.
// Bands come from the top down, so each row is decoded once. Between bands a channel
// holds nothing but its place in the file (and, for zip, the inflater's state): the bytes
// pass through working memory that all channels share.

#include "psd/composition/layer_map.h"
#include "psd/psd_input.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace psd::composition {

struct PlaneGeometry {
    int64_t width = 0;   // samples per row
    int64_t height = 0;  // rows
    int sampleBytes = 1; // 1, or 2 for big-endian 16-bit samples
    bool large = false;  // a large document: PackBits row counts of four bytes
    int64_t from = 0;    // the columns wanted: from <= x < to
    int64_t to = 0;
};

// Working memory the decoders share; it grows to the largest band they read.
struct DecodeScratch {
    std::vector<uint8_t> compressed;
    std::vector<uint8_t> table;
    std::vector<uint8_t> inflated;
};

class ChannelRows {
public:
    ChannelRows(const PsdInput& file, const ChannelSpan& span, const PlaneGeometry& plane);
    ~ChannelRows();
    ChannelRows(const ChannelRows&) = delete;
    ChannelRows& operator=(const ChannelRows&) = delete;

    // Whether the channel keeps an inflater between bands.
    bool isZip() const;

    // Writes the wanted columns of rows first to first + count - 1, one after another,
    // (to - from) x sampleBytes bytes each. Bands are asked for in increasing order;
    // what the data does not hold comes out as zeros.
    void read(int64_t first, int count, uint8_t* out, DecodeScratch& scratch);

    class Decoder; // one per compression

private:
    std::unique_ptr<Decoder> m_decoder;
};

} // namespace psd::composition
