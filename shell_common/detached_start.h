#pragma once
// Starting another program without waiting for it, its arguments given as bytes: a
// QString argument cannot carry every name (Qt decodes names as UTF-8 and replaces what
// does not fit), so a folder such as "latin\xe9" would reach the program as another one.

#include <string>
#include <vector>

namespace shell {

// Runs program (a path) with args in a session of its own, not as this process's child,
// so nothing waits for it or is left behind when it ends. False when it could not start.
bool startDetached(const std::string& program, const std::vector<std::string>& args);

// The running program's own file (from /proc/self/exe); empty when unknown.
std::string runningProgram();

} // namespace shell
