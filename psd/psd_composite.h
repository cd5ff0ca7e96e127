#pragma once
// The composite-only reading behind psd_open_composite: the header (of either version),
// the palette, the resolution, and the image data from the layer section's declared end,
// decoded to 8-bit planes of the colour channels the colour mode names.

#include "psd/psd_reader_state.h"

namespace psd {

// What the composite reading learns besides the planes.
struct CompositeFacts {
    float hres = 0.0f, vres = 0.0f;   // resource 1005
    bool noRealComposite = false;     // resource 1057 says the file holds no real composite
    uint64_t layerSectionStart = 0;   // where the layer and mask section's length field is
};

// 0, or the section code (PSD_ERR_HEADER, PSD_ERR_COLOUR_MODE_DATA, PSD_ERR_IMAGE_DATA).
// layout receives the row layout.
int readComposite(PsdReaderState& s, CompositeFacts& facts, int32_t& layout);

// Decodes the first planeCount channels of the image data section at the input's
// position into 8-bit planes, and the transparency channel (-1 for none) into one more
// plane after them. 0, or -3, -4, -20, -101.
int decodeCompositePlanes(PsdInput& in, const PsdHeader& header, int planeCount, int transparency, PsdImageData& out);

} // namespace psd
