#pragma once
// What a drag over the thumbnail view proposes and where a drop goes.

#include <string>
#include <string_view>

namespace browser {

enum class DropEffect { None, Copy, Move };

// Shift or Ctrl held: move; otherwise copy.
DropEffect proposedEffect(bool shift, bool ctrl);

// What lies under the mouse.
enum class DropHit { Nothing, File, Folder, Parent };
// What becomes of the highlighted drop target.
enum class TargetChange { Keep, Clear, SetToHit };

struct DragOverDecision {
    DropEffect effect = DropEffect::None;
    TargetChange target = TargetChange::Keep;
};

// fromThisView: the drag started in this view; hitIsDragged: the folder under the mouse
// is one of the items being dragged.
DragOverDecision decideDragOver(DropHit hit, bool fromThisView, bool hitIsDragged, DropEffect proposed);

// The name a drop target is noted by: "" for the background, ".." for "Parent".
inline constexpr std::string_view kParentTargetName = "..";

// Where a drop goes: the shown folder, its parent for "..", or the named sub-folder.
std::string dropDestination(std::string_view folder, std::string_view targetName);

} // namespace browser
