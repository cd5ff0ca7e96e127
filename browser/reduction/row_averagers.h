#pragma once
// The reduction loader's two row averagers. Both step across the columns as the loader
// always has: s starts at 0 for each output row, and output pixel i covers the next
// k = (int)(s + step) source columns, s = s + step - k. Since that sequence is the same for
// every row, it is worked out once per file (columnSteps) and the averagers only sum.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace browser {

// k for each of the output width's pixels, stepping by step = 1 / ratio.
std::vector<uint32_t> columnSteps(double step, int outputWidth);

// One output row from t band rows of packed bits (most significant bit first; a set bit is
// white): pixel = 255 x (set bits of the k x t block) / (k x t), integer division.
void averageBits(const uint8_t* band, size_t slotBytes, int rows, uint8_t* out,
                 const std::vector<uint32_t>& steps);
// The same over t band rows of 8-bit samples: pixel = block sum / (k x t).
void averageBytes(const uint8_t* band, size_t slotBytes, int rows, uint8_t* out,
                  const std::vector<uint32_t>& steps);

} // namespace browser
