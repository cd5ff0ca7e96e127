// Drag-over decisions and drop destinations of the thumbnail view.
#include "browser/fileops/drop_rules.h"

#include "browser/view/folder_paths.h"

namespace browser {

DropEffect proposedEffect(bool shift, bool ctrl)
{
    return shift || ctrl ? DropEffect::Move : DropEffect::Copy;
}

DragOverDecision decideDragOver(DropHit hit, bool fromThisView, bool hitIsDragged, DropEffect proposed)
{
    // A drag from this view gets no effect over the background or a file, and none on a folder
    // that is itself being dragged.
    switch (hit) {
    case DropHit::Nothing:
        return {fromThisView ? DropEffect::None : proposed, TargetChange::Clear};
    case DropHit::File:
        // Unlike the background, a file leaves the highlighted target as it was.
        return {fromThisView ? DropEffect::None : proposed, TargetChange::Keep};
    case DropHit::Folder:
        if (fromThisView && hitIsDragged)
            return {DropEffect::None, TargetChange::Clear};
        return {proposed, TargetChange::SetToHit};
    case DropHit::Parent:
        // The parent entry is accepted even for this view's own drag.
        return {proposed, TargetChange::SetToHit};
    }
    // Reached only for a value outside the enum: no effect, target kept.
    return {};
}

std::string dropDestination(std::string_view folder, std::string_view targetName)
{
    // The empty name marks the background, so the drop goes into the shown folder.
    if (targetName.empty())
        return std::string(folder);
    if (targetName == kParentTargetName)
        return parentFolder(folder);
    return pathInFolder(folder, targetName);
}

} // namespace browser
