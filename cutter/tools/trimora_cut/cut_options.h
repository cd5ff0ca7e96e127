#pragma once
// The command line of trimora-cut.

#include "core/colorref.h"

#include <optional>
#include <string>
#include <vector>

namespace trimora_cut {

enum class AlphaHandling { Keep, Drop, Blend };

struct CutOptions {
    std::string layout;                 // empty: each picture's own "<name>.wif"
    std::string outFolder = ".";
    bool overwrite = false;             // --overwrite always (default never)
    bool stripMetadata = false;         // --strip-metadata
    std::optional<std::string> pattern; // default: the profile's, then "%D-$"
    int jobs = 1;                       // parsing sets the number of cores unless --jobs says
    AlphaHandling alpha = AlphaHandling::Keep;
    core::COLORREF alphaBackground = 0xFFFFFF;
    std::vector<std::string> pictures;
    bool help = false;
};

struct ParseResult {
    CutOptions options;
    std::string error;   // empty when the command line was understood
};

ParseResult parseCutOptions(const std::vector<std::string>& args, int hardwareThreads);

extern const char* const kHelpText;

} // namespace trimora_cut
