#pragma once
// Which file each selected picture of the conversion tool becomes: the output name
// pattern expanded once, then every file numbered in list order. The counter advances
// for every selected file, also for one that is later skipped or fails, so a name never
// depends on what happened to the files before it.

#include "cutter/tools/conversion/tool_settings.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cutter {

struct ConversionJob {
    std::string source;  // folder + "/" + file name
    std::string output;  // output folder + "/" + name + extension
};

struct ExpandedPattern {
    std::string format;  // empty when the pattern is malformed
    int start = 0;
    int step = 0;
};

// True when the pattern holds neither "%D" nor "$" (every file would get one name).
bool PatternLacksPlaceholders(std::string_view pattern);
ExpandedPattern ExpandConversionPattern(std::string_view pattern);

// Tells whether a PNG file keeps an alpha channel; asked only for ".png" sources while
// alpha is kept.
using AlphaProbe = std::function<bool(const std::string& path)>;

// The job of every source file (paths, in list order); "%D" stands for the file name
// without folder up to its last ".". A ".png" source with alpha under alpha handling 0
// gets the extension ".png" whatever the output type.
std::vector<ConversionJob> PlanConversion(const ExpandedPattern& pattern, const std::vector<std::string>& sources,
                                          std::string_view outFolder, const ConversionToolSettings& settings,
                                          const AlphaProbe& hasAlpha);

} // namespace cutter
