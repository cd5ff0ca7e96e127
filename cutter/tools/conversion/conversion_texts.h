#pragma once
// The texts of the conversion tool, byte for byte as the user sees them.

#include <string>
#include <string_view>

namespace cutter::conversion_text {

inline constexpr std::string_view kNothingSelected = "ﾌｧｲﾙが１つも選択されていません。";
inline constexpr std::string_view kNoPlaceholderQuestion =
    "出力名に変換文字(%D, $)が１つもありません。この場合出力ファイル名が全て同じになってしまいます。\n"
    "このまま処理を続行しますか？";
inline constexpr std::string_view kMalformedPattern = "マクロフォーマットに誤りがあります。";
inline constexpr std::string_view kProgressCaption = "画像変換";

// "%s を変換中" with the source path.
std::string converting(std::string_view sourcePath);
// "%s の変換に失敗しました。処理を続けますか？" with the source path, and the reason (when
// known) on a line of its own.
std::string failedQuestion(std::string_view sourcePath, std::string_view reason = {});
// "%s\n%ddot×%ddot 以上の画像は扱えません。" with the source path and the limit.
std::string tooLarge(std::string_view sourcePath, int limitWidth, int limitHeight);

} // namespace cutter::conversion_text
