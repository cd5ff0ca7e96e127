#pragma once
// How the command-line tools print a message: one line on standard error, the program's
// name first, the lines of a text of several (a file's name, the text, the system's
// reason) joined by ": ", so that every message is one line a script can take apart.

#include <string>
#include <string_view>

namespace cutter::command_line {

// "program: text" with the text's line breaks turned into ": " (trailing ones dropped)
// and a newline at the end.
std::string messageLine(std::string_view program, std::string_view text);

} // namespace cutter::command_line
