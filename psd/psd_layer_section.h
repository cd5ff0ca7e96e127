#pragma once
// The layer and mask information section, between the image resources and the image
// data: the layer information, the global layer mask and the document-level tagged
// blocks (16-bit layers, patterns). The image data begins at the section's declared end.

#include "psd/psd_header.h"
#include "psd/psd_input.h"
#include "psd/psd_layers.h"

namespace psd {

// 0, or the inner code of a part that does not parse (reported by the open as -13).
int readLayerAndMaskInfo(PsdInput& in, const PsdHeader& header, PsdLayers& out);

} // namespace psd
