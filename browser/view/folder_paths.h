#pragma once
// Paths of the shown folder: its parent, whether it is the root, and an item's path.

#include <string>
#include <string_view>

namespace browser {

// True for the root "/", the one folder without "Parent".
bool isRootFolder(std::string_view folder);
// The text before the folder's last "/"; the root "/" when that is nothing.
std::string parentFolder(std::string_view folder);
// folder + "/" + name, with no second "/" when the folder already ends in one.
std::string pathInFolder(std::string_view folder, std::string_view name);
// The last part of a path (after its last "/"), or the whole path.
std::string_view lastPathPart(std::string_view path);

} // namespace browser
