// Telling switches from the picture path on the cutter's command line.
#include "cutter/shell/command_line.h"

namespace cutter {
namespace {

bool isSwitch(const std::string& arg, const std::function<bool(const std::string&)>& fileExists)
{
    if (arg.empty() || arg[0] == '-')
        return true;
    // Switches keep the "/" of their origin; a path such as "/photo.jpg" looks the same,
    // so a name with a single "/" is a switch only when no such file exists.
    return arg[0] == '/' && arg.find('/', 1) == std::string::npos && !fileExists(arg);
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args,
                             const std::function<bool(const std::string&)>& fileExists)
{
    CommandLine line;
    for (const std::string& arg : args) {
        if (arg == kNoSplashSwitch)
            line.noSplash = true;
        else if (!isSwitch(arg, fileExists) && line.picturePath.empty())
            line.picturePath = arg;
    }
    return line;
}

} // namespace cutter
