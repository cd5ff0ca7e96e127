#pragma once
// The texts the document shows or asks, byte for byte as the user sees them.

#include <string>
#include <string_view>

namespace cutter::doc_text {

inline constexpr std::string_view kAlphaKeepQuestion =
    "このPNG画像はアルファチャネルを持っています。\n"
    "アルファチャネルを生かして処理できますが、その場合は機能の一部に制限が加えられます。\n"
    "このまま処理しますか? それともアルファチャネルを破棄しますか？\n"
    "このまま処理する場合は 「はい」 ボタンを押してください。";
inline constexpr std::string_view kAlphaRemovalQuestion =
    "アルファチャネルを取り除く方法は2つあります。\n"
    "背景色を指定してアルファチャネルを処理し、取り除いてしまう方法と単にアルファチャネルを削除\n"
    "してしまう方法があります。背景色を指定してアルファチャネルを処理する場合は\n"
    "「はい」 ボタンをおしてくだい。";
inline constexpr std::string_view kBackgroundCancelled =
    "背景色の指定がキャンセルされました。デフォルト白で処理します。";
inline constexpr std::string_view kUnsupportedClipboardFormat = "扱えない画像形式です。";
inline constexpr std::string_view kSaveChangesUntitled = "変更を保存しますか？";
inline constexpr std::string_view kSaveFramesQuestion = "枠が作成されています。セーブしますか？";
inline constexpr std::string_view kSaveFailed = "画像ファイルのセーブに失敗しました。";
inline constexpr std::string_view kOutOfMemory = "メモリが足りません。";
inline constexpr std::string_view kPngLoadFailed = "PNG 読み込み不良";
// The document title of a picture that has no file.
inline constexpr std::string_view kUntitled = "無題";

// "%s\n%ddot×%ddot 以上の画像は扱えません。"
std::string sizeLimit(std::string_view path, int limitWidth, int limitHeight);
// "%s の変更を保存しますか？", or the untitled question for an empty path.
std::string saveChanges(std::string_view path);
// "貼り付けすると枠の数が規定数(%d)を超えます。"
std::string pasteLimit(int limit);
// "  元画像ｻｲｽﾞ %d X %d" (status bar pane 2).
std::string pictureSize(int width, int height);

} // namespace cutter::doc_text
