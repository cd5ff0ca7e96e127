#pragma once
// The heap blocks that hold a picture's pixels.

#include <cstddef>
#include <cstdint>

namespace core {

// A zero-filled block of the given size, freed with std::free; null when it cannot be had.
// A block of several megabytes asks the system for huge pages: a picture is written
// through once as it is decoded, and in 4 KiB pages that is a fault for every 4 KiB
// (35,000 for 8000 x 6000), which costs more than the decode's own copying. Where the
// system gives no huge pages the block is an ordinary one.
uint8_t* allocateZeroedPixels(size_t bytes);

} // namespace core
