#pragma once
// The forms BMP files come in, as common programs write them, turned into the record the
// operations handle. A file in that form already (40-byte header, rows bottom-up, no
// compression, 1, 4, 8, 16 or 24 bits) is taken as it stands. Palette files in another
// form (the 12-byte core header, V4/V5 headers, rows top-down, RLE8/RLE4) keep their
// depth and palette in a 40-byte header; the others (32-bit, bit fields, 24- or 16-bit
// in another form) become 24-bit with any alpha left out, as the other loaders leave it.

#include "core/picture.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace core {

// What the headers say, checked against the file's length.
struct BmpForm {
    uint32_t headerSize = 0;       // 12 (core), 40, 52, 56, 108 (V4) or 124 (V5)
    int width = 0;
    int height = 0;                // always positive; see topDown
    bool topDown = false;
    int bitCount = 0;
    uint32_t compression = 0;      // one of the kBi* values
    uint32_t offBits = 0;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t masks[3] = {};        // red, green, blue for the direct-colour depths
    size_t paletteAt = 0;          // where the colour table starts in the file
    uint32_t paletteEntrySize = 4; // 3 with the core header
    uint32_t paletteEntries = 0;   // entries that lie in the file before the pixels
};

inline constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3;

// The prefix that holds every header field: file header, the largest info header and
// the three masks that may follow a 40-byte one.
inline constexpr size_t kBmpHeadBytes = 14 + 124 + 12;

// The headers of a file from its first bytes (up to kBmpHeadBytes; fewer in a short
// file) and its whole length. Nothing when they are no BMP headers this reader knows or
// contradict the file: a depth, compression or header size that does not exist or does
// not go together, sides of 0, a colour table or pixels beyond the end, masks that are
// not runs of bits.
std::optional<BmpForm> readBmpForm(std::span<const uint8_t> head, uint64_t fileLength);

enum class BmpConversion { Ok, Damaged, OutOfMemory };

// Turns a whole file, given as a block, into a record the operations handle (in place).
BmpConversion bmpToRecord(Picture& file);

} // namespace core
