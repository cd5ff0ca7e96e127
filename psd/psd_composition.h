#pragma once
// The choice between the composite a document stores and the one its layers make. The
// stored one is used unless the file says it holds none that is real (resource 1057, as
// written when "maximize compatibility" is off) or it is blank, every sample white or
// every one black; then, for RGB and greyscale documents whose layers show anything, the
// rows come from the layers' composition instead.

#include "psd/psd_reader_state.h"

#include <cstdint>

namespace psd {

// Called once the composite is held: when the file says it holds no real one
// (noRealComposite) or the held one is blank, the held composite is replaced by the
// layers' composition, read from the file at path whose layer and mask section starts at
// layerSectionStart, and layout becomes the composition's (PSD_ROWS_3CH or
// PSD_ROWS_1CH). Nothing changes when the layers show nothing of their own or the
// document is of a kind not composed.
void composeLayersWithoutComposite(PsdReaderState& s, const char* path, uint64_t layerSectionStart,
                                   bool noRealComposite, int32_t& layout);

} // namespace psd
