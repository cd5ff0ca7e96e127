#pragma once
// The editing commands the frame editor carries out (menus "編集" and "レイアウト" and the
// context menu). The arrangement ids are the document's own (trimora_doc.h).

namespace cutter::command {

inline constexpr int kFrameSelectMode = 32781;
inline constexpr int kFrameCreateMode = 32782;
inline constexpr int kEditDelete = 32800;
inline constexpr int kEditSelectAll = 32801;
inline constexpr int kFramePropertiesDialog = 32802;
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditCut = 57635;
inline constexpr int kEditPaste = 57637;

} // namespace cutter::command
