#pragma once
// The texts the conversion and the trimming of the document's picture show or ask, byte
// for byte as the user sees them.

#include <string>
#include <string_view>

namespace cutter::source_text {

inline constexpr std::string_view kConvertQuestion =
    "元画像を変換すると元に戻せません。\n画像変換を実行しますか？";
inline constexpr std::string_view kTrimQuestion =
    "元画像をトリミングすると元に戻せません。また全ての枠が削除されます。\n"
    "トリミングを実行しますか？";

// "元画像が%ddot×%ddotの制限を越えます。"
std::string sizeLimit(int limitWidth, int limitHeight);
// "  元画像サイズ %d X %d" (status bar pane 2 after a conversion or a trimming).
std::string pictureSize(int width, int height);

} // namespace cutter::source_text
