#pragma once
// The view's own messages.

namespace cutter::view_text {

inline constexpr const char* kFramesOutsidePicture =
    "画像より大きい位置に枠があります。画像より大きい位置にある枠は全て削除されます。";

} // namespace cutter::view_text
