#pragma once
// Where a frame's file goes: folder, frame name and the output type's extension.

#include <string>
#include <string_view>

namespace cutter {

// "folder/name.extension"; separators at the end of the folder are dropped first, so a
// folder typed with a trailing "/" gives the same path. The root folder "/" stays the root.
std::string frameOutputPath(std::string_view folder, std::string_view name, std::string_view extension);

// "folder/name", separators at the end of the folder dropped first in the same way.
std::string pathInFolder(std::string_view folder, std::string_view name);

} // namespace cutter
