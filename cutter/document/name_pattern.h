#pragma once
// Output name patterns: literal text with "%D" for the picture's name and "$" (or a
// numbering group "$(start,step[,width])") for a running number. A pattern is expanded
// once into a format string plus start and step; each frame's name is then that format
// filled with its own number by our formatter (number_formatter.h), never by printf.

#include <cstdint>
#include <string>
#include <string_view>

namespace cutter {

// Names and expanded formats live in 260-byte buffers with their terminator, so at most
// this many bytes of text.
inline constexpr std::size_t kNameLimit = 259;

// The picture's name as "%D" stands for it: the file name (after the last "/") up to its
// last "."; empty when the file name holds no ".".
std::string pictureNameOf(std::string_view path);

// Expands a frame name pattern. "%D" becomes pictureName first, so "%" and "$" inside the
// picture's name act as pattern characters afterwards. start and step come from the last
// "$" met, or are -1 and -1 when the pattern holds none (every frame then gets one name).
// The result holds at most kNameLimit bytes; text that does not fit is left off whole.
std::string ExpandNamePattern(std::string_view pattern, std::string_view pictureName, int& start,
                              int& step);

// 0 when the property dialog may apply the pattern, -1 when it holds a "%" other than
// "%D" or a numbering group that does not read "$(digits,digits[,digits])".
int CheckNamePattern(std::string_view pattern);

// The conversion tool's sibling expansion: "%D" stays in the result (the formatter puts
// each file's base name there), numbering groups are stricter, the width carries over
// between "$"s, and start and step are 0 when there is no "$". A malformed numbering
// group makes the whole result empty.
std::string expandConversionNamePattern(std::string_view pattern, int& start, int& step);

// The number of the frame in slot (or selection position) index: start + index * step,
// computed wide enough that large starts and steps cannot overflow.
int64_t frameNumber(int start, int step, int index);

} // namespace cutter
