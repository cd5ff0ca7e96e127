#include "cutter/document/name_pattern.h"

#include "cutter/document/name_pattern_buffer.h"
#include "cutter/document/name_pattern_cursor.h"

namespace cutter {

namespace {

// Frame name patterns treat tabs as blanks too.
constexpr bool kTabsAreBlanks = true;

struct NumberingGroup {
    int start = 0;
    int step = 0;
    int width = 0;
};

// Up to nine digits; none reads as 0 and a tenth is an error (it would not fit an int).
bool readGroupNumber(PatternCursor& cursor, int& value)
{
    value = 0;
    for (int digits = 0; cursor.atDigit(); ++digits) {
        if (digits == 9)
            return false;
        value = value * 10 + (cursor.get() - '0');
    }
    return true;
}

// Reads "a,b[,w])" after "$(". On success the cursor stands after the ")".
bool readNumberingGroup(PatternCursor& cursor, NumberingGroup& group)
{
    cursor.skipBlanks(kTabsAreBlanks);
    if (!readGroupNumber(cursor, group.start))
        return false;
    cursor.skipBlanks(kTabsAreBlanks);
    if (!cursor.take(','))
        return false;
    cursor.skipBlanks(kTabsAreBlanks);
    if (!readGroupNumber(cursor, group.step))
        return false;
    cursor.skipBlanks(kTabsAreBlanks);
    group.width = 0;
    if (cursor.take(',')) {
        cursor.skipBlanks(kTabsAreBlanks);
        if (cursor.atDigit()) {
            group.width = cursor.get() - '0';
            cursor.skipDigits();   // only the first digit of the width counts
        }
    }
    cursor.skipBlanks(kTabsAreBlanks);
    return cursor.take(')');
}

std::string replacePictureName(std::string_view pattern, std::string_view pictureName)
{
    std::string text;
    std::size_t pos = 0;
    for (std::size_t found; (found = pattern.find("%D", pos)) != std::string_view::npos; pos = found + 2) {
        text.append(pattern.substr(pos, found - pos));
        text.append(pictureName);
    }
    text.append(pattern.substr(pos));
    return text;
}

// "$(" followed by blanks, digits, blanks, ",", blanks, digits, blanks, then optionally
// "," with blanks, any digits and blanks, and the closing ")".
bool isWellFormedGroup(PatternCursor& cursor)
{
    cursor.skipBlanks(kTabsAreBlanks);
    if (cursor.skipDigits() == 0)
        return false;
    cursor.skipBlanks(kTabsAreBlanks);
    if (!cursor.take(','))
        return false;
    cursor.skipBlanks(kTabsAreBlanks);
    if (cursor.skipDigits() == 0)
        return false;
    cursor.skipBlanks(kTabsAreBlanks);
    if (cursor.take(',')) {
        cursor.skipBlanks(kTabsAreBlanks);
        cursor.skipDigits();
        cursor.skipBlanks(kTabsAreBlanks);
    }
    return cursor.take(')');
}

} // namespace

std::string pictureNameOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    const std::string_view fileName = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    return std::string(fileName.substr(0, dot));
}

std::string ExpandNamePattern(std::string_view pattern, std::string_view pictureName, int& start,
                              int& step)
{
    const std::string text = replacePictureName(pattern, pictureName);
    start = -1;
    step = -1;
    int width = 0;
    NameBuffer out(kNameLimit);

    std::size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '$' && pos + 1 < text.size() && text[pos + 1] == '(') {
            PatternCursor cursor(text, pos + 2);
            NumberingGroup group;
            if (readNumberingGroup(cursor, group)) {
                start = group.start;
                step = group.step;
                width = group.width;
                pos = cursor.pos();
            } else {
                // A malformed group still numbers the frames, plainly from 1.
                start = step = 1;
                width = 0;
                const std::size_t close = text.find(')', pos + 2);
                pos = close == std::string::npos ? text.size() : close + 1;
            }
            out.appendNumberField(width);
        } else if (c == '$') {
            start = step = 1;
            out.appendNumberField(width);   // the width of an earlier group carries over
            ++pos;
        } else if (c == '%') {
            // "%" swallows the character after it, so a stray "%" can never reach a formatter.
            pos += 1;
            if (pos < text.size())
                pos += characterLengthAt(text, pos);
        } else {
            const std::size_t length = characterLengthAt(text, pos);
            out.append(std::string_view(text).substr(pos, length));
            pos += length;
        }
    }
    return out.take();
}

int CheckNamePattern(std::string_view pattern)
{
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        const char c = pattern[pos];
        if (c == '%') {
            if (pos + 1 >= pattern.size() || pattern[pos + 1] != 'D')
                return -1;
            pos += 2;
        } else if (c == '$' && pos + 1 < pattern.size() && pattern[pos + 1] == '(') {
            PatternCursor cursor(pattern, pos + 2);
            if (!isWellFormedGroup(cursor))
                return -1;
            pos = cursor.pos();
        } else {
            ++pos;
        }
    }
    return 0;
}

int64_t frameNumber(int start, int step, int index)
{
    return int64_t(start) + int64_t(index) * int64_t(step);
}

} // namespace cutter
