#pragma once
// The layer information structure: its records, then every layer's channel data. It is
// read once in the layer section and again for each "Lr16" block.

#include "psd/psd_channel_data.h"
#include "psd/psd_header.h"
#include "psd/psd_input.h"
#include "psd/psd_layers.h"

#include <vector>

namespace psd {

// Reads the structure (from its length on) into the records, replacing what they held,
// and notes the sign of its layer count.
int readLayerInfo(PsdInput& in, const PsdHeader& header, ChannelScratch& scratch, PsdLayers& layers);

// A rectangle as layer records store it: top, left, bottom, right.
LayerRect readLayerRect(PsdInput& in);

// One layer record with its additional information blocks.
int readLayerRecord(PsdInput& in, LayerRecord& layer);

// The channel data of one layer, checked by decoding and against the colour mode.
int readLayerChannels(PsdInput& in, const PsdHeader& header, ChannelScratch& scratch, const LayerRecord& layer);

} // namespace psd
