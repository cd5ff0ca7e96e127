#pragma once
// Command lines for std::system when a test runs a built program end to end, and the
// sanitizers' part in them.

#include <cstdlib>
#include <string>
#include <vector>

namespace testpic {

// The text as one shell word: in single quotes, each quote written as '\''.
inline std::string quoted(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The status a sanitizer's report ends a program with, as scripts/test.sh sets it; no
// program of ours ends with it.
inline constexpr int kSanitizerExitCode = 86;

// Put before the program in a command line: the sanitizer options of the environment with
// that exit status added (a later option wins), so that it holds wherever the test runs.
inline std::string sanitizerExitCodes()
{
    const std::string code = "exitcode=" + std::to_string(kSanitizerExitCode);
    std::string prefix;
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        const char* value = std::getenv(name);
        prefix += std::string(name) + "=" + quoted(value && *value ? std::string(value) + ":" + code : code) + " ";
    }
    return prefix;
}

// True when the text (a program's standard error) carries a report of AddressSanitizer,
// LeakSanitizer or UndefinedBehaviorSanitizer.
inline bool hasSanitizerReport(const std::string& errors)
{
    return errors.find("Sanitizer") != std::string::npos || errors.find("runtime error:") != std::string::npos;
}

// The lines of a program's output that hold the part.
inline std::vector<std::string> linesContaining(const std::string& output, const std::string& part)
{
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = output.find('\n', at)) != std::string::npos; at = end + 1) {
        std::string line = output.substr(at, end - at);
        if (line.find(part) != std::string::npos)
            lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace testpic
