#include "cutter/document/number_formatter.h"

#include "cutter/document/name_pattern.h"
#include "cutter/document/name_pattern_buffer.h"

namespace cutter {

namespace {

// The decimal text of number with at least width characters, zeros filled in after the
// sign as "%0Nd" does.
std::string decimal(int64_t number, int width)
{
    // Magnitude in unsigned arithmetic so that the most negative value has one too.
    uint64_t magnitude = number < 0 ? uint64_t(0) - uint64_t(number) : uint64_t(number);
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    const std::size_t sign = number < 0 ? 1 : 0;
    if (digits.size() + sign < std::size_t(width))
        digits.insert(0, std::size_t(width) - digits.size() - sign, '0');
    if (sign)
        digits.insert(digits.begin(), '-');
    return digits;
}

// The width of a number field starting at format[pos] == '%', and its length in bytes;
// length 0 when no number field starts there.
std::size_t numberFieldAt(std::string_view format, std::size_t pos, int& width)
{
    const std::string_view rest = format.substr(pos);
    if (rest.starts_with("%d")) {
        width = 0;
        return 2;
    }
    if (rest.size() >= 4 && rest[1] == '0' && rest[2] >= '1' && rest[2] <= '9' && rest[3] == 'd') {
        width = rest[2] - '0';
        return 4;
    }
    return 0;
}

} // namespace

std::string formatName(std::string_view format, int64_t number, std::string_view baseName)
{
    NameBuffer out(kNameLimit);
    std::size_t pos = 0;
    while (pos < format.size()) {
        int width = 0;
        if (format[pos] == '%') {
            if (const std::size_t length = numberFieldAt(format, pos, width)) {
                out.append(decimal(number, width));
                pos += length;
                continue;
            }
            if (format.substr(pos).starts_with("%D")) {
                out.appendCharacters(baseName);
                pos += 2;
                continue;
            }
        }
        const std::size_t length = characterLengthAt(format, pos);
        out.append(format.substr(pos, length));
        pos += length;
    }
    return out.take();
}

std::string frameName(std::string_view format, int start, int step, int index)
{
    return formatName(format, frameNumber(start, step, index));
}

} // namespace cutter
