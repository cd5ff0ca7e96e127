#pragma once
// Arguments for std::system when a test runs a built program end to end.

#include <string>

namespace testpic {

// The text as one shell word: in single quotes, each quote written as '\''.
inline std::string quoted(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace testpic
