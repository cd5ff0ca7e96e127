#pragma once
// Where the cutter finds the browser's program: next to its own program first, then on
// the search path.

#include <string>
#include <string_view>

namespace pipelink {

inline constexpr std::string_view kBrowserProgramName = "mirune";

// programFolder: the folder of the running cutter; searchPath: the PATH value (folders
// separated by ':', an empty entry meaning the current folder). The first executable
// regular file named "mirune"; empty when there is none.
std::string FindBrowserProgram(std::string_view programFolder, std::string_view searchPath);

// The folder of the running program (from /proc/self/exe); empty when unknown.
std::string RunningProgramFolder();

} // namespace pipelink
