#pragma once
// A message about one file among many (a batch, a command-line run) names the file.

#include <string>
#include <string_view>

namespace core {

// The text as it is when it names the file already; otherwise the path on a line of its
// own before the text, as the system's own messages about a file put it.
std::string namingFile(std::string_view path, std::string_view text);

} // namespace core
