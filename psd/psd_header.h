#pragma once
// The 26-byte file header.

#include "psd/psd_input.h"

#include <cstdint>

namespace psd {

struct PsdHeader {
    uint16_t channels = 0;
    uint16_t depth = 0;   // bits per channel
    uint32_t mode = 0;    // colour mode
    int32_t width = 0;
    int32_t height = 0;
    uint16_t version = 1; // 2 for large documents
};

// What a header may hold: the full reader's rules, or the wider ones of the composite
// reading (large documents of version 2 with sides up to 300000, 32-bit depth).
enum class HeaderRules { Full, CompositeOnly };

// 0, or -5 (fewer than 26 bytes), -200 (signature), -201 (version), -3 (a size,
// channel count, depth or colour mode out of range); the first failing check decides.
int readHeader(PsdInput& in, PsdHeader& out, HeaderRules rules = HeaderRules::Full);

} // namespace psd
