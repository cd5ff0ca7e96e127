#pragma once
// A BMP file read whole and made the picture record the operations handle: taken as it
// stands when it is one already, converted from the other forms common programs write
// (bmp_forms.h). Headers that contradict their file are refused, so no later operation
// reads beyond the block.

#include "core/picture.h"

#include <cstdio>

namespace core {

enum class BmpRead { Ok, Short, Damaged, OutOfMemory };

struct BmpHeaderInfo {
    int width = 0;
    int height = 0;
    long long fileLength = 0;
};

// Reads the headers for the picture's sides and rewinds; false when the file is too short
// to hold the file header and the fixed fields of its info header (40 bytes, 12 for the
// core header). Headers the load will refuse give the sides their 40-byte fields hold.
bool ReadBmpHeaders(std::FILE* file, BmpHeaderInfo& info);

// Reads the whole file (fileLength bytes) and makes it a record. Short when fewer bytes
// arrive (or no block of the file's length can be had); Damaged when the headers do not
// fit the file or are no form this reader knows; OutOfMemory when the converted record
// cannot be had.
BmpRead ReadBmpRecord(std::FILE* file, long long fileLength, Picture& out);

} // namespace core
