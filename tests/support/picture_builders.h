#pragma once
// Small pictures built in memory for tests, and pixel access by image coordinates.

#include "core/dib.h"
#include "core/picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace testpic {

using core::Picture;

// A new record of the given depth with the palette given as 0x00RRGGBB entries
// (biClrUsed = entries), every pixel set by fill(x, y) (see pixel() for the value form).
Picture make(int width, int height, int bitCount, const std::vector<uint32_t>& palette = {},
             const std::function<uint32_t(int x, int y)>& fill = {}, int32_t pelsPerMeter = 0);

// 256 grey entries 0x000000 .. 0xFFFFFF.
std::vector<uint32_t> greyPalette();

// The value at image position (x, y), counted from the top-left: the index for 1-, 4-
// and 8-bit pictures, the 5-5-5 word for 16-bit, 0x00RRGGBB for 24-bit.
uint32_t pixel(const Picture& pic, int x, int y);
void setPixel(Picture& pic, int x, int y, uint32_t value);

// The colour at (x, y) as 0x00RRGGBB, looked up in the palette for palette depths.
uint32_t colourAt(const Picture& pic, int x, int y);

// Same size and the same colour at every position (palettes may differ); names the first
// differing pixel and both values.
::testing::AssertionResult sameColours(const Picture& expected, const Picture& actual);

// The record's depth, or 0 when it is no sound record.
int depthOf(const Picture& pic);

// A deterministic photo-like 24-bit picture: smooth gradients with texture and edges.
Picture photoLike(int width, int height, uint32_t seed = 1);

} // namespace testpic
