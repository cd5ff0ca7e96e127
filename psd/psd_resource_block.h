#pragma once
// One "8BIM" block of the image resources section: its head and where its data lies.

#include "psd/psd_input.h"

#include <cstdint>

namespace psd {

struct ResourceBlock {
    uint16_t id = 0;
    uint64_t start = 0;  // file position of the data
    uint32_t size = 0;
    uint64_t padded = 0; // size rounded up to even
};

// Reads the head of the next block (signature, id, padded Pascal name, data size) and
// leaves the input at its data. Returns the bytes head and padded data take in the
// section, or -1 when the signature is missing.
int64_t readResourceBlockHead(PsdInput& in, ResourceBlock& block);

} // namespace psd
