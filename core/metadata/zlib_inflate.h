#pragma once
// Inflating a zlib stream stored inside a picture file's metadata, with an output bound.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace core::metadata {

// The stream's bytes, or nothing when it is damaged, ends before its end mark or would
// inflate to more than limit bytes. Bytes after the end mark are ignored.
std::optional<std::vector<uint8_t>> inflateBounded(std::span<const uint8_t> stream, size_t limit);

} // namespace core::metadata
