#pragma once
// The texts of storing and reading frame info files, byte for byte as the user sees
// them, and the texts of their file dialogs.

#include <string>
#include <string_view>

namespace cutter::frame_info_text {

inline constexpr std::string_view kNotFrameInfo = "このﾌｧｲﾙは枠情報ﾌｧｲﾙではありません。";
inline constexpr std::string_view kClearFramesQuestion = "枠が作成されています。枠をｸﾘｱしますか？";
inline constexpr std::string_view kTableFull =
    "現在既に作成されている枠を削除しないと１つも枠が読み込めません。";
inline constexpr std::string_view kStoreFailed = "枠情報の記憶に失敗しました。";
inline constexpr std::string_view kReadFailed = "枠情報の読出しに失敗しました。";
inline constexpr std::string_view kFramesBeyondPicture =
    "画像より大きい位置に枠があります。画像より大きい位置にある枠は全て削除されます。";

// The file dialogs of the store (cmd::kStoreFrameInfo) and read (cmd::kReadFrameInfo)
// commands.
inline constexpr std::string_view kStoreMenuText = "枠情報 記憶(&S)";
inline constexpr std::string_view kReadMenuText = "枠情報 読出し(&L)";
inline constexpr std::string_view kStoreDialogTitle = "枠情報ファイル記憶";
inline constexpr std::string_view kReadDialogTitle = "枠情報ファイル読出し";
inline constexpr std::string_view kDefaultFileName = "WakuInfo.wif";
inline constexpr std::string_view kDefaultExtension = "wif";
inline constexpr std::string_view kFileFilter = "枠ファイル|*.wif|全てのファイル|*.*||";

// "枠の数が %d を超えます。%d 以内で枠を読み込みますか？" with the limit in both places.
std::string tooManyFramesQuestion(int limit);

} // namespace cutter::frame_info_text
