#pragma once
// Creating an output folder together with every missing folder above it.

#include <string_view>

namespace cutter {

// Splits the path at "/" and walks down from its first part, creating each folder that
// does not exist yet. 0 when the whole path is a folder afterwards, -1 when any part
// could not be created (or exists as something other than a folder); errno then tells
// why. Folders created before a failure stay.
int MakeFolderWithParents(std::string_view path);

} // namespace cutter
