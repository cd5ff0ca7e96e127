#pragma once
// Fills an expanded name format with a frame's (or a file's) number. Only the fields the
// expansions emit are understood: "%d", "%0" + one digit 1-9 + "d", and "%D" for the
// conversion tool's base name. Everything else, a "%" of any other kind included, is
// copied as it stands, so no text from a file name can make this read or write anything.

#include <cstdint>
#include <string>
#include <string_view>

namespace cutter {

// Every number field shows the same number; "%D" shows baseName taken literally. The
// result holds at most kNameLimit bytes, never a cut field or character.
std::string formatName(std::string_view format, int64_t number, std::string_view baseName = {});

// The name of the frame in slot (or selection position) index for an expanded pattern.
std::string frameName(std::string_view format, int start, int step, int index);

} // namespace cutter
