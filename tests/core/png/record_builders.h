#pragma once
// Small PngRecords built in memory, pixel access by image coordinates and a comparison
// that names the first differing pixel.

#include "core/png/png_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace pngtest {

// A record whose pixel (x, y) is fill(x, y) as 0xAARRGGBB; the alpha byte is kept only
// in 32-bit records.
core::PngRecord makeRecord(int width, int height, int bitsPerPixel, bool alpha,
                           const std::function<uint32_t(int x, int y)>& fill);

// Pixel (x, y) counted from the top as 0xAARRGGBB (alpha 0 in 24-bit records).
uint32_t pixelOf(const core::PngRecord& record, int x, int y);

// Same size, depth and alpha flag and the same pixel everywhere.
::testing::AssertionResult sameRecords(const core::PngRecord& expected, const core::PngRecord& actual);

} // namespace pngtest
