#pragma once
// The browser's command line: "/pt" with the link's two pipe descriptors and token,
// "/ipd" (no catalog progress dialog), "/mt" (make the catalog and end) and the folder.

#include <string>
#include <vector>

namespace browser {

struct MiruneCommandLine {
    // "/pt": link mode; the three arguments after it are read and write descriptor and
    // the token, taken only when all three are there.
    bool linkMode = false;
    std::string readHandle;
    std::string writeHandle;
    std::string token;
    bool noProgress = false; // "/ipd"
    bool makeOnly = false;   // "/mt"
    // The first other argument; empty when there is none.
    std::string folder;
};

// args: the arguments after the program name. Switches are compared exactly, in either
// spelling ("/pt" or "/PT").
MiruneCommandLine parseMiruneCommandLine(const std::vector<std::string>& args);

} // namespace browser
