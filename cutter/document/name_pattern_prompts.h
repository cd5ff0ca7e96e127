#pragma once
// What the user is told or asked about a name pattern before it is used: the property
// dialog's refusal of a pattern and the conversion tool's checks before a run.

#include "core/prompter.h"

#include <optional>
#include <string>
#include <string_view>

namespace cutter {

namespace name_pattern_text {
inline constexpr std::string_view kPatternRefused = "出力名の設定に許可されていないﾌｫｰﾏｯﾄがあります。";
inline constexpr std::string_view kMalformedConversionPattern = "マクロフォーマットに誤りがあります。";
inline constexpr std::string_view kNoPlaceholdersQuestion =
    "出力名に変換文字(%D, $)が１つもありません。この場合出力ファイル名が全て同じになってしまいます。\n"
    "このまま処理を続行しますか？";
} // namespace name_pattern_text

// The property dialog's check of a pattern for several frames: true when acceptable;
// otherwise the refusal is shown (the dialog then moves the focus to the name).
bool acceptNamePattern(std::string_view pattern, core::Prompter& prompter);

// The conversion tool's expanded pattern: the format (with "%D" kept), start and step.
struct ConversionNames {
    std::string format;
    int start = 0;
    int step = 0;
};

// Before a conversion run: asks whether to go on when the pattern holds neither "%D" nor
// "$" (No gives nothing), then expands it; a malformed pattern is told and gives nothing.
std::optional<ConversionNames> prepareConversionNames(std::string_view pattern, core::Prompter& prompter);

} // namespace cutter
