#pragma once
// Frame coordinates are 32-bit and may come from frame info files, so sums of them are
// taken in 64 bits and brought back the way 32-bit arithmetic wraps, never overflowing.

#include <cstdint>

namespace cutter {

inline int32_t wrap32(int64_t value)
{
    return int32_t(uint32_t(uint64_t(value)));
}

} // namespace cutter
