#pragma once
// PNG files for the reader's tests, written with libpng directly so that every colour
// type, depth and transparency chunk can be made, and read back with libpng's own
// simplified reader as an independent oracle for what the writer produced.

#include "support/file_bytes.h"
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pngtest {

struct PngImage {
    int width = 0;
    int height = 0;
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    // Rows as PNG stores them, top row first, each png rowbytes long.
    std::vector<uint8_t> rows;
    std::vector<png_color> palette;
    std::vector<uint8_t> paletteAlpha; // tRNS for palette images
    bool hasTransparentColour = false;  // tRNS for grey and RGB images
    png_color_16 transparentColour{};
};

// Bytes of one stored row of the image.
size_t rowBytes(const PngImage& image);
// The encoded file, or empty when libpng refused the image.
std::vector<uint8_t> encode(const PngImage& image);

// The file decoded by libpng's simplified reader into RGBA, top row first; empty on failure.
std::vector<uint8_t> decodeRgba(const std::string& path, int& width, int& height);

// The colour type byte of the IHDR chunk of a file, or -1.
int storedColourType(const std::vector<uint8_t>& file);
bool hasChunk(const std::vector<uint8_t>& file, const char* type);

} // namespace pngtest
