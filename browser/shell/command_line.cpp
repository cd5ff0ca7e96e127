// Scanning the browser's command line.
#include "browser/shell/command_line.h"

namespace browser {

MiruneCommandLine parseMiruneCommandLine(const std::vector<std::string>& args)
{
    MiruneCommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "/PT" || arg == "/pt") {
            line.linkMode = true;
            if (i + 1 < args.size())
                line.readHandle = args[++i];
            if (i + 1 < args.size())
                line.writeHandle = args[++i];
            if (i + 1 < args.size())
                line.token = args[++i];
        } else if (arg == "/IPD" || arg == "/ipd") {
            line.noProgress = true;
        } else if (arg == "/MT" || arg == "/mt") {
            line.makeOnly = true;
        } else if (line.folder.empty()) {
            line.folder = arg;
        }
    }
    return line;
}

} // namespace browser
