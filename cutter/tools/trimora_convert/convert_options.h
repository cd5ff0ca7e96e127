#pragma once
// The command line of trimora-convert.

#include "cutter/tools/conversion/tool_settings.h"

#include <string>
#include <vector>

namespace trimora_convert {

struct ConvertOptions {
    // Every setting of the conversion tool's dialog; the dialog's defaults unless given.
    cutter::ConversionToolSettings settings;
    std::string outFolder = ".";
    bool overwrite = false;            // --overwrite always (default never)
    bool stripMetadata = false;        // --strip-metadata
    int jobs = 1;
    std::string folder;                // --folder: convert its picture files
    std::string filter{cutter::gconv_tool::kAllPictures};  // --filter, with --folder
    std::vector<std::string> files;    // pictures named on the command line
    bool help = false;
};

struct ParseResult {
    ConvertOptions options;
    std::string error;  // empty when the command line was understood
};

ParseResult parseConvertOptions(const std::vector<std::string>& args, int hardwareThreads);

extern const char* const kHelpText;

} // namespace trimora_convert
