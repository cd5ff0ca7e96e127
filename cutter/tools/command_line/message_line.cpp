/*
 * Flattens a text to one line: "tool" and "a.png\nno file\n" give "tool: a.png: no file" and a
 * newline, the trailing break being dropped first.
 */
#include "cutter/tools/command_line/message_line.h"

namespace cutter::command_line {

std::string messageLine(std::string_view program, std::string_view text)
{
    while (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    std::string line(program);
    line += ": ";
    for (const char c : text) {
        if (c == '\n')
            line += ": ";
        else
            line += c;
    }
    line += '\n';
    return line;
}

} // namespace cutter::command_line
