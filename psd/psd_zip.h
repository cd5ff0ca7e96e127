#pragma once
// Zip-compressed data (one zlib stream) and the prediction that compression 3 adds.

#include <cstddef>
#include <cstdint>

namespace psd {

// Inflates the stream in source into block until the stream ends or the block is full
// (both succeed); bytes of the block that the stream does not reach are left as they
// were. 0, or -101 for any zlib error, a truncated stream included.
int inflateBlock(const uint8_t* source, size_t sourceSize, uint8_t* block, size_t blockSize);

// Undoes the horizontal prediction: the block is consecutive rows of width samples
// (bytes for depths 1 and 8, big-endian 16-bit words for depth 16), each sample from
// the second on stored as its difference to the one before.
void undoPrediction(uint8_t* block, size_t blockSize, int32_t width, int depth);

// Inflates the stream as inflateBlock would into a block of blockSize bytes, keeping
// none of it: the check of a channel whose pixels are not kept. 0 or -101.
int checkInflate(const uint8_t* source, size_t sourceSize, uint64_t blockSize);

} // namespace psd
