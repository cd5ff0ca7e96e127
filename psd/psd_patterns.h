#pragma once
// The patterns of a "Patt" or "Pat2" block: each one's header, and its channels decoded
// and checked like layer channels.

#include "psd/psd_channel_data.h"
#include "psd/psd_header.h"
#include "psd/psd_input.h"
#include "psd/psd_layers.h"

#include <vector>

namespace psd {

// Reads one pattern and adds its record. 0, or -531 (version), -3, -5, -101.
int readPattern(PsdInput& in, const PsdHeader& header, ChannelScratch& scratch, std::vector<PatternRecord>& patterns);

} // namespace psd
