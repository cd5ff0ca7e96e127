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
    bool help = false;       // "--help" or "-h"
    // The first other argument; empty when there is none.
    std::string folder;
};

// What "mirune --help" prints.
extern const char* const kMiruneHelpText;

// The exit status of "/mt": every picture read; a picture that could not be read (its
// entry shows an icon); no catalog made (no folder, not a folder, or not listable).
inline constexpr int kExitAllRead = 0;
inline constexpr int kExitPictureNotRead = 1;
inline constexpr int kExitNoCatalog = 2;

// args: the arguments after the program name. Switches are compared exactly, in either
// spelling ("/pt" or "/PT").
MiruneCommandLine parseMiruneCommandLine(const std::vector<std::string>& args);

} // namespace browser
