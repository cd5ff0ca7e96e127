#include "cutter/document/name_pattern_prompts.h"

#include "cutter/document/name_pattern.h"

namespace cutter {

bool acceptNamePattern(std::string_view pattern, core::Prompter& prompter)
{
    if (CheckNamePattern(pattern) == 0)
        return true;
    prompter.tell(name_pattern_text::kPatternRefused);
    return false;
}

std::optional<ConversionNames> prepareConversionNames(std::string_view pattern, core::Prompter& prompter)
{
    const bool placeholders =
        pattern.find("%D") != std::string_view::npos || pattern.find('$') != std::string_view::npos;
    if (!placeholders && !prompter.askYesNo(name_pattern_text::kNoPlaceholdersQuestion))
        return std::nullopt;
    ConversionNames names;
    names.format = expandConversionNamePattern(pattern, names.start, names.step);
    if (names.format.empty()) {
        prompter.tell(name_pattern_text::kMalformedConversionPattern);
        return std::nullopt;
    }
    return names;
}

} // namespace cutter
