#pragma once
// The readers of a layer's additional information blocks, by key. Each returns 0 or its
// failure code; the caller skips to the block's end afterwards, whatever was read.

#include "psd/psd_input.h"
#include "psd/psd_layers.h"

#include <cstdint>

namespace psd {

struct TaggedBlock {
    uint32_t key = 0;
    uint64_t start = 0;   // the position after the block's length
    uint64_t length = 0;  // rounded up to even

    // Bytes of the block not read yet (negative once a reader has read past its end).
    int64_t left(const PsdInput& in) const { return int64_t(start + length) - int64_t(in.consumed()); }
};

using KeyReader = int (*)(PsdInput&, const TaggedBlock&, LayerRecord&);

// Hands the block to its key's reader, first attaching the item the key adds; keys
// without a reader are left to be skipped.
int readLayerKey(PsdInput& in, const TaggedBlock& block, LayerRecord& layer);

// Layer properties ("luni", "lyid", "lsct", "brst", ...): they add no item.
KeyReader propertyReader(uint32_t key);

// Adjustments.
int readLevels(PsdInput& in, const TaggedBlock& block, LayerRecord& layer);
int readCurves(PsdInput& in, const TaggedBlock& block, LayerRecord& layer);
int readBrightnessContrast(PsdInput& in, const TaggedBlock& block, LayerRecord& layer);
int readColourBalance(PsdInput& in, const TaggedBlock& block, LayerRecord& layer);
int readHueSaturation(PsdInput& in, const TaggedBlock& block, LayerRecord& layer);
int readSelectiveColour(PsdInput& in, const TaggedBlock& block, LayerRecord& layer);
int readThreshold(PsdInput& in, const TaggedBlock& block, LayerRecord& layer);
int readInvert(PsdInput& in, const TaggedBlock& block, LayerRecord& layer);
int readPosterize(PsdInput& in, const TaggedBlock& block, LayerRecord& layer);
int readChannelMixer(PsdInput& in, const TaggedBlock& block, LayerRecord& layer);
int readGradientMap(PsdInput& in, const TaggedBlock& block, LayerRecord& layer);
int readPhotoFilter(PsdInput& in, const TaggedBlock& block, LayerRecord& layer);

// Fills.
int readSolidFill(PsdInput& in, const TaggedBlock& block, LayerRecord& layer);
int readGradientFill(PsdInput& in, const TaggedBlock& block, LayerRecord& layer);
int readPatternFill(PsdInput& in, const TaggedBlock& block, LayerRecord& layer);

// Legacy type, and the two effects keys.
int readLegacyType(PsdInput& in, const TaggedBlock& block, LayerRecord& layer);
int readLegacyEffects(PsdInput& in, const TaggedBlock& block, LayerRecord& layer);
int readEffects(PsdInput& in, const TaggedBlock& block, LayerRecord& layer);

} // namespace psd
