#pragma once
// What frame editing tells and asks the user.

namespace cutter::editing_text {

inline constexpr const char* kUnappliedProperties = "パラメータが変更されています。\n適用しますか？";
inline constexpr const char* kFrameTooSmall = "枠指令が小さすぎます。";
inline constexpr const char* kNoMoreFrames = "これ以上切取枠を作れません。";
inline constexpr const char* kShiftHint =
    "枠を移動・拡大縮小・変形などの操作をする場合は\nSHIFTキーを押しながら操作してください。";
inline constexpr const char* kNumbersOutsidePicture =
    "数値が画像のサイズを超えています。操作をやり直してください。";
inline constexpr const char* kDeleteQuestion = "選択されている枠を削除します。よろしいですか？";

} // namespace cutter::editing_text
