#pragma once
// The cutter's command line: a picture to open and the switch "/NOSPLASH".

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cutter {

inline constexpr std::string_view kNoSplashSwitch = "/NOSPLASH";

struct CommandLine {
    // True when some argument is exactly "/NOSPLASH" (letter case counts).
    bool noSplash = false;
    // The first argument that names a file; empty when there is none.
    std::string picturePath;
};

// args: the arguments after the program name. A switch begins with "-", or with "/"
// and holds no further "/" (a file in the root folder still opens when it exists:
// fileExists decides for such names).
CommandLine parseCommandLine(const std::vector<std::string>& args,
                             const std::function<bool(const std::string&)>& fileExists);

} // namespace cutter
