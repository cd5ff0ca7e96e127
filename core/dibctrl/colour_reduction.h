#pragma once
// 24-bit to 8-bit reduction around a colour reducer with the library's Conv24to8
// signature, so that the record built around it can be checked with any reducer.

#include "core/picture.h"

#include <cstdint>
#include <functional>

namespace core {

using Conv24to8Function = std::function<int(const uint8_t* srcRows, int srcStride, uint8_t* dstRows,
                                            int dstStride, int w, int h, uint8_t* red, uint8_t* green,
                                            uint8_t* blue, int colours)>;

inline constexpr int kReducedColours = 236;

// The 8-bit picture of kReducedColours entries the reducer chose, or null when the
// record is not a sound 24-bit one or the reducer fails.
Picture reduce24to8With(const Picture& pic, const Conv24to8Function& reduce);

} // namespace core
