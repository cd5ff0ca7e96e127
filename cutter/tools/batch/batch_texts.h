#pragma once
// The texts of batch processing, byte for byte as the user sees them.

#include <string>
#include <string_view>

namespace cutter::batch_text {

inline constexpr std::string_view kNoFrameInfo = "枠情報を読み出せません。";
inline constexpr std::string_view kFinished = "バッチ処理終了";
inline constexpr std::string_view kNothingSelected = "ファイルが選択されていません。";

// "%s フォルダは存在しません。作成しますか？" with the folder's last component.
std::string createFolderQuestion(std::string_view lastComponent);
// "%s フォルダを作成できません。" with the whole path.
std::string cannotCreateFolder(std::string_view path);
// "%s\n処理可能なファイルではありません。" with the dropped file's path.
std::string notProcessable(std::string_view path);
// The closing message: "バッチ処理終了", and when pictures failed a line with their count.
std::string finished(int failedPictures);
// "選択されている%d個のファイルをリストから削除します。\nよろしいですか？"
std::string removeQuestion(int count);

} // namespace cutter::batch_text
