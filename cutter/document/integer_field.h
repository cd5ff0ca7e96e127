#pragma once
// Integer edits of the frame dialogs, read as the standard dialog data validation reads
// them: blanks around an optionally signed run of digits; anything else is not an
// integer, and an integer outside the field's range is refused with the range named.

#include <string>
#include <string_view>

namespace cutter {

struct IntRange {
    int min = 0;
    int max = 0;
};

namespace integer_field_text {
inline constexpr std::string_view kNotAnInteger = "整数を入力してください。";
} // namespace integer_field_text

// "%1 から %2 までの整数を入力してください。" with the range's ends.
std::string integerRangeMessage(IntRange range);

struct IntegerCheck {
    bool ok = false;
    int value = 0;
    std::string message;   // what the user is told when !ok
};

// The value of an edit's text within range, or the message to show. Numbers too long
// for an int count as out of range, never wrap.
IntegerCheck checkIntegerField(std::string_view text, IntRange range);

} // namespace cutter
