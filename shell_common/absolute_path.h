#pragma once
// Absolute paths made from the bytes themselves: a path relative to the current folder
// gets that folder in front, and "." and ".." parts and repeated "/" are taken out by
// the text alone (links are not followed), as a path the user gave is meant.

#include <string>
#include <string_view>

namespace shell {

// The process's current folder, byte for byte; empty when it cannot be learnt (removed).
std::string currentFolder();

// The path without "." parts, ".." parts after a name, repeated "/" and a trailing "/"
// (the root stays "/"); ".." at the start of a relative path stays.
std::string cleanPath(std::string_view path);

// The path with the current folder in front when it is relative, cleaned.
std::string absolutePath(std::string_view path);

} // namespace shell
