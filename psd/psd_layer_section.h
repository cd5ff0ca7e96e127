#pragma once
// The layer and mask information section, between the image resources and the image
// data. Its records are not parsed yet: the section is passed over by its declared
// length, which is where the image data begins.

#include "psd/psd_input.h"

namespace psd {

// 0, or the inner code of a section that does not parse (reported by the open as -13).
int readLayerAndMaskInfo(PsdInput& in);

} // namespace psd
