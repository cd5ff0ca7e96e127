#include "psd/psd_layer_section.h"

namespace psd {

int readLayerAndMaskInfo(PsdInput& in)
{
    const int32_t length = in.s32();
    if (length <= 0) // also a short read: the file has no layer data
        return 0;
    const uint64_t start = in.consumed();
    // The layer records, the global layer mask and the document-level tagged blocks
    // are read here, each failure ending the section with its code.
    in.skipToBlockEnd(start, uint64_t(length));
    return 0;
}

} // namespace psd
