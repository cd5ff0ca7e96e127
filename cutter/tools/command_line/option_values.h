#pragma once
// Values of the command-line tools' options.

#include "core/colorref.h"

#include <optional>
#include <string>

namespace cutter::command_line {

// A decimal number from low to high, the whole text; nothing otherwise.
std::optional<int> numberIn(const std::string& text, int low, int high);
// "RRGGBB" as a COLORREF (0x00BBGGRR).
std::optional<core::COLORREF> colourOf(const std::string& text);

} // namespace cutter::command_line
