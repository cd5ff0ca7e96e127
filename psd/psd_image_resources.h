#pragma once
// The image resources section: a run of "8BIM" blocks, each read, checked and kept.

#include "psd/psd_input.h"
#include "psd/psd_resources.h"

#include <cstdint>

namespace psd {

// 0, or -400 (a block without its signature), -3 (a value the reader does not accept,
// resource 2999) or -4 (memory, or a count the file cannot back). channels is the
// header's channel count, from which the alpha resources derive the colour channels.
int readImageResources(PsdInput& in, uint16_t channels, PsdResources& out);

} // namespace psd
