/*
 * Fits a too-wide absolute path into a width by keeping "/", adding "..." and dropping whole UTF-8
 * characters from the front of the rest until a caller-supplied measure says it fits.
 */
#include "cutter/tools/file_list/text_shortening.h"

namespace cutter {
namespace {

constexpr std::string_view kEllipsis = "...";

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length of the character that starts at pos.
size_t characterLength(std::string_view text, size_t pos)
{
    size_t length = 1;
    while (pos + length < text.size() && isContinuationByte(text[pos + length]))
        ++length;
    return length;
}

} // namespace

std::string shortenToWidth(std::string_view text, int width, int padding,
                           const std::function<int(std::string_view)>& widthOf)
{
    if (text.empty() || text.front() != '/' || widthOf(text) + padding <= width)
        return std::string(text);
    std::string_view tail = text.substr(1);
    std::string result;
    do {
        // Each pass drops one character; "/abc" goes to "/...bc", "/...c", then "/...", which is
        // returned even if it still does not fit.
        tail.remove_prefix(std::min(characterLength(tail, 0), tail.size()));
        result = "/";
        result.append(kEllipsis).append(tail);
    } while (!tail.empty() && widthOf(result) + padding > width);
    return result;
}

} // namespace cutter
