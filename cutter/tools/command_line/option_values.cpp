/*
 * Parses option values with std::from_chars, which takes no leading spaces, no "+" and no "0x".
 */
#include "cutter/tools/command_line/option_values.h"

#include <charconv>

namespace cutter::command_line {

std::optional<int> numberIn(const std::string& text, int low, int high)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text left over, as in "12px", or a value outside low to high gives nothing; both ends of the
    // range are allowed.
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<core::COLORREF> colourOf(const std::string& text)
{
    if (text.size() != 6)
        return std::nullopt;
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + 6, value, 16);
    if (ec != std::errc() || end != text.data() + 6)
        return std::nullopt;
    // For "ff8000" the shifts give 0xff, 0x80 and 0x00, passed to rgb in that order.
    return core::rgb(uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value));
}

} // namespace cutter::command_line
