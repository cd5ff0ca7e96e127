#pragma once
// The colour mode data section: for indexed files the palette, stored as all red bytes,
// then all green, then all blue.

#include "psd/psd_input.h"

#include <cstdint>
#include <vector>

namespace psd {

// Keeps length / 3 entries as 0xFFRRGGBB and skips the rest of the section.
// 0, or -4 when the palette cannot be had (also when the file cannot back it).
int readColourModeData(PsdInput& in, std::vector<uint32_t>& palette);

} // namespace psd
