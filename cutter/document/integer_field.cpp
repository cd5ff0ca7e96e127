#include "cutter/document/integer_field.h"

#include <cstdint>

namespace cutter {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The text as a number, saturated far outside every field's range so that a long run of
// digits is refused by the range check rather than wrapping into it.
bool parseInteger(std::string_view text, int64_t& value)
{
    std::size_t pos = 0;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    constexpr int64_t kSaturation = int64_t(1) << 40;
    int64_t magnitude = 0;
    const std::size_t digitsFrom = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        if (magnitude < kSaturation)
            magnitude = magnitude * 10 + (text[pos] - '0');
        ++pos;
    }
    if (pos == digitsFrom)
        return false;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    if (pos != text.size())
        return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

} // namespace

std::string integerRangeMessage(IntRange range)
{
    return std::to_string(range.min) + " から " + std::to_string(range.max) + " までの整数を入力してください。";
}

IntegerCheck checkIntegerField(std::string_view text, IntRange range)
{
    IntegerCheck check;
    int64_t value = 0;
    if (!parseInteger(text, value)) {
        check.message = std::string(integer_field_text::kNotAnInteger);
        return check;
    }
    if (value < range.min || value > range.max) {
        check.message = integerRangeMessage(range);
        return check;
    }
    check.ok = true;
    check.value = int(value);
    return check;
}

} // namespace cutter
