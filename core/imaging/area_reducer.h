#pragma once
// Area-averaging reduction of pictures held as rows of interleaved 8-bit samples.
//
// Target position i along an axis of source length S and target length s covers the
// source interval [i*S/s, (i+1)*S/s); every source position it overlaps contributes with
// the exact fraction of the overlap. The fractions are kept as fixed-point weights made by
// rounding the running sum, so each target's weights add up to exactly one: a flat
// picture stays flat, and no weight is off by more than half a unit.

#include <cstdint>
#include <functional>
#include <vector>

namespace orvik {

struct AreaSpan {
    uint32_t first = 0;  // first source position the target position overlaps
    uint32_t count = 0;  // number of source positions it overlaps
    uint32_t weights = 0; // index of its first weight in AreaSpans::weights
};

struct AreaSpans {
    std::vector<AreaSpan> spans;     // one per target position
    std::vector<uint32_t> weights;   // each span's weights sum to 1 << bits
};

// Spans for reducing sourceLength positions to targetLength (1 <= target <= source).
// Throws std::bad_alloc when memory cannot be had.
AreaSpans areaSpans(uint32_t sourceLength, uint32_t targetLength, int bits);

// Reduces a picture of `channels` (1 or 3) samples a pixel from srcW x srcH to dstW x
// dstH by area averaging. sourceRow(y) gives image row y of the source; targetRow(y,
// samples) receives image row y of the result. Source rows are asked for in increasing
// order, each at most once. False when memory cannot be had or the sizes are wrong.
bool reduceByArea(int srcW, int srcH, int dstW, int dstH, int channels,
                  const std::function<const uint8_t*(int y)>& sourceRow,
                  const std::function<void(int y, const uint8_t* samples)>& targetRow);

} // namespace orvik
