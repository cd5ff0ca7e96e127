#pragma once
// Reference pictures: a PNG file decoded to 8-bit RGBA through libpng.

#include <cstdint>
#include <string>
#include <vector>

namespace psdtest {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // 4 bytes per pixel, top row first

    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

// False when the file cannot be read as PNG. Grey and palette forms come out as RGB;
// pixels without alpha are opaque.
bool readPngAsRgba(const std::string& path, RgbaImage& out);

} // namespace psdtest
