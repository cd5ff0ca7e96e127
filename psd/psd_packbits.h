#pragma once
// PackBits rows: header byte n, then n + 1 literal bytes (n below 128), or one byte
// repeated 257 - n times (n above 128); 128 is a no-op.

#include <cstddef>
#include <cstdint>

namespace psd {

// Decodes packets from source until count compressed bytes are consumed or source ends.
// Writes at most rowSize bytes and fills what the packets leave short with zeros.
// Returns the bytes consumed (at most sourceSize; more than count when the last packet
// runs over it).
size_t unpackBitsRow(const uint8_t* source, size_t sourceSize, size_t count, uint8_t* row, size_t rowSize);

// Decodes like unpackBitsRow without writing: adds the bytes the row's packets produce
// to produced and returns the bytes consumed.
size_t measurePackBitsRow(const uint8_t* source, size_t sourceSize, size_t count, uint64_t& produced);

} // namespace psd
