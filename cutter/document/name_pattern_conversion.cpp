// The conversion tool's expansion of its output name pattern. It differs from the frame
// name expansion on purpose: "%D" is left for the formatter to fill per file, groups must
// be exact, and a malformed group rejects the pattern instead of numbering from 1.
#include "cutter/document/name_pattern.h"

#include "cutter/document/name_pattern_buffer.h"
#include "cutter/document/name_pattern_cursor.h"

#include <cstdint>

namespace cutter {

namespace {

// Only spaces are blanks inside the tool's numbering groups.
constexpr bool kTabsAreBlanks = false;

// A run of at least one digit. A value beyond the int range is malformed rather than
// wrapped into a different number.
bool readNumber(PatternCursor& cursor, int& value)
{
    if (!cursor.atDigit())
        return false;
    int64_t wide = 0;
    while (cursor.atDigit()) {
        wide = wide * 10 + (cursor.get() - '0');
        if (wide > INT32_MAX)
            return false;
    }
    value = int(wide);
    return true;
}

// The width is the third number modulo 10, that is its last digit, however long it is.
bool readWidth(PatternCursor& cursor, int& width)
{
    if (!cursor.atDigit())
        return false;
    while (cursor.atDigit())
        width = cursor.get() - '0';
    return true;
}

// Reads "a,b[,w])" after "$(", blanks allowed around each number. width is changed only
// by a group that has a third number.
bool readGroup(PatternCursor& cursor, int& start, int& step, int& width)
{
    cursor.skipBlanks(kTabsAreBlanks);
    if (!readNumber(cursor, start))
        return false;
    cursor.skipBlanks(kTabsAreBlanks);
    if (!cursor.take(','))
        return false;
    cursor.skipBlanks(kTabsAreBlanks);
    if (!readNumber(cursor, step))
        return false;
    cursor.skipBlanks(kTabsAreBlanks);
    if (cursor.take(',')) {
        cursor.skipBlanks(kTabsAreBlanks);
        if (!readWidth(cursor, width))
            return false;
        cursor.skipBlanks(kTabsAreBlanks);
    }
    return cursor.take(')');
}

} // namespace

std::string expandConversionNamePattern(std::string_view pattern, int& start, int& step)
{
    start = 0;
    step = 0;
    int width = 0;
    NameBuffer out(kNameLimit);

    std::size_t pos = 0;
    while (pos < pattern.size()) {
        const char c = pattern[pos];
        if (c == '%') {
            if (pos + 1 < pattern.size() && pattern[pos + 1] == 'D') {
                out.append("%D");
                pos += 2;
            } else {
                pos += 1;
                if (pos < pattern.size())
                    pos += characterLengthAt(pattern, pos);
            }
        } else if (c == '$' && pos + 1 < pattern.size() && pattern[pos + 1] == '(') {
            PatternCursor cursor(pattern, pos + 2);
            if (!readGroup(cursor, start, step, width)) {
                start = step = 0;
                return {};
            }
            out.appendNumberField(width);
            pos = cursor.pos();
        } else if (c == '$') {
            start = step = 1;
            out.appendNumberField(width);
            ++pos;
        } else {
            const std::size_t length = characterLengthAt(pattern, pos);
            out.append(pattern.substr(pos, length));
            pos += length;
        }
    }
    return out.take();
}

} // namespace cutter
