#pragma once
// A BMP file taken as the picture record it already is, after checking that its headers
// fit the file: otherwise every later operation would read beyond the block.

#include "core/picture.h"

#include <cstdio>

namespace core {

enum class BmpRead { Ok, Short, Damaged };

struct BmpHeaderInfo {
    int width = 0;
    int height = 0;
    long long fileLength = 0;
};

// Reads the 14-byte file header and the 40-byte info header and rewinds; false when
// either read comes up short.
bool ReadBmpHeaders(std::FILE* file, BmpHeaderInfo& info);

// Reads the whole file (fileLength bytes) as a record. Short when fewer bytes arrive;
// Damaged when the headers do not fit the bytes read (offsets, palette, stride x
// height, a depth of 1, 4, 8, 16 or 24, a 40-byte header, no compression).
BmpRead ReadBmpRecord(std::FILE* file, long long fileLength, Picture& out);

} // namespace core
