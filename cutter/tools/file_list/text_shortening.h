#pragma once
// How the file list fits a cell's text into its width. An absolute path that does not
// fit keeps its leading "/", then "...", then the longest tail that fits; any other text
// is left as it is and clipped where it is drawn.

#include <functional>
#include <string>
#include <string_view>

namespace cutter {

// widthOf gives the drawn width of a text; padding is the room the cell keeps free
// (4 for labels, 12 for other cells). At least one character after the "/" is dropped
// when a path is shortened, and characters are dropped whole (UTF-8).
std::string shortenToWidth(std::string_view text, int width, int padding,
                           const std::function<int(std::string_view)>& widthOf);

} // namespace cutter
