#pragma once
// The text form in which some writers keep a profile's bytes in a PNG text chunk:
//   "\n" name "\n" length (decimal, right-aligned) "\n" the bytes in hexadecimal,
// broken into lines.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace core::metadata {

// The bytes the text holds, or nothing when the length is missing, above limit, or the
// hexadecimal digits end before it or are interrupted by anything but white space.
std::optional<std::vector<uint8_t>> rawProfileBytes(std::span<const uint8_t> text, size_t limit);

} // namespace core::metadata
