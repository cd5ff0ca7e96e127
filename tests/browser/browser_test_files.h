#pragma once
// Picture files for the browser's tests, written through the real libraries.

#include "core/picture.h"

#include <cstdint>
#include <functional>
#include <string>

namespace browsertest {

struct TiffSpec {
    int width = 0;
    int height = 0;
    int bits = 1;             // bits per sample
    int samples = 1;          // samples per pixel
    int photometric = 1;      // 0 min-is-white, 1 min-is-black, 2 RGB
    bool group4 = false;      // CCITT Group 4 (bilevel only)
    // The stored sample value at (x, y) (a bit for 1-bit files).
    std::function<uint8_t(int x, int y)> value;
    float resolution = 0;     // with unit 2 (inch) when not 0
};
void writeTiff(const std::string& path, const TiffSpec& spec);

// A greyscale JPEG of the stored values; quality 100.
void writeGreyJpeg(const std::string& path, int width, int height,
                   const std::function<uint8_t(int x, int y)>& value, int densityUnit = 0,
                   int density = 0);
// A colour JPEG of the picture (24-bit).
void writeColourJpeg(const std::string& path, const core::Picture& picture, int quality = 92);

// The grey levels of an 8-bit picture at (x, y) from the top.
uint8_t greyAt(const core::Picture& pic, int x, int y);

} // namespace browsertest
