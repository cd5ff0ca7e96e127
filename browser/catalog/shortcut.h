#pragma once
// Shortcuts: here a shortcut is a symbolic link whose name ends in ".lnk".

#include <string>

namespace browser {

// The path a shortcut leads to (a relative target is taken from the shortcut's folder),
// or "" when the path is not a symbolic link or its target is not there.
std::string ResolveShortcut(const std::string& path);

} // namespace browser
