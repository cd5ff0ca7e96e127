#pragma once
// Conversions between the picture record and a clipboard DIB block (info header, colour
// table or bit-field masks, pixels; no file header). The block comes from outside the
// program, so every size it states is checked against the block before it is used.

#include "core/picture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace cutter {

enum class DibBlockError {
    None,
    Unsupported,  // a bit count other than 1, 4, 8, 24, 32, compression, or a damaged block
    NoMemory,
};

// The picture record of a clipboard block: the colour table follows the bit count
// (shortened by a smaller used-colour count), 32-bit pixels become 24-bit, top-down
// blocks are turned into the record's bottom-up order and larger (V4, V5) headers are
// cut to the 40-byte one. Null with the reason in error when the block is refused.
core::Picture pictureFromClipboardDib(std::span<const uint8_t> block, DibBlockError& error);

// The record without its file header; empty for a damaged record.
std::vector<uint8_t> clipboardDibFromPicture(const core::Picture& picture);

} // namespace cutter
