/*
 * Turns the output name pattern and the list of source paths into one job per source. The pattern
 * is expanded once; PlanConversion then names each source from its list position and base name,
 * and picks the extension from the output type, or ".png" for a PNG source whose alpha is kept.
 * Callers check PatternLacksPlaceholders and an empty format before they plan.
 */
#include "cutter/tools/conversion/conversion_plan.h"

#include "core/listing/picture_extension.h"
#include "cutter/cutout/output_path.h"
#include "cutter/document/name_pattern.h"
#include "cutter/document/number_formatter.h"
#include "cutter/tools/conversion/conversion_engine.h"

namespace cutter {
namespace {

// The file name without folder up to its last "."; the whole name when it has none.
std::string_view baseNameOf(std::string_view path)
{
    // Only '/' separates folders, and only the last dot counts: "in/a.b.jpg" gives "a.b", and
    // ".hidden" gives an empty name.
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

bool hasPngExtension(std::string_view name)
{
    // Only the text after the last dot is compared, so "x.PnG" passes and "x.png.bak" does not.
    const size_t dot = name.rfind('.');
    return dot != std::string_view::npos && core::equalsIgnoringCase(name.substr(dot), ".PNG");
}

} // namespace

bool PatternLacksPlaceholders(std::string_view pattern)
{
    // Either placeholder anywhere in the pattern is enough to answer false.
    return pattern.find("%D") == std::string_view::npos && pattern.find('$') == std::string_view::npos;
}

ExpandedPattern ExpandConversionPattern(std::string_view pattern)
{
    ExpandedPattern expanded;
    expanded.format = expandConversionNamePattern(pattern, expanded.start, expanded.step);
    return expanded;
}

std::vector<ConversionJob> PlanConversion(const ExpandedPattern& pattern, const std::vector<std::string>& sources,
                                          std::string_view outFolder, const ConversionToolSettings& settings,
                                          const AlphaProbe& hasAlpha)
{
    std::vector<ConversionJob> jobs;
    jobs.reserve(sources.size());
    for (size_t k = 0; k < sources.size(); ++k) {
        ConversionJob job;
        job.source = sources[k];
        // The number comes from the list index k alone, so it does not depend on how other files
        // fare.
        std::string name = formatName(pattern.format, frameNumber(pattern.start, pattern.step, int(k)),
                                      baseNameOf(job.source));
        std::string extension = ExtensionForType(settings.outputType);
        // The probe is checked for emptiness before it is called, and it is only reached for
        // ".png" sources while alpha is kept. An empty probe leaves the output type's extension.
        if (settings.alphaHandling == kAlphaKeep && hasPngExtension(job.source) && hasAlpha && hasAlpha(job.source))
            extension = ".png";
        // An output type above 9 gives an empty extension, so the name is used bare.
        job.output = pathInFolder(outFolder, name.append(extension));
        jobs.push_back(std::move(job));
    }
    return jobs;
}

} // namespace cutter
