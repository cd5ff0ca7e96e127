// Drag and drop of the thumbnail list: selected items dragged out as a list of file
// URLs; files dropped in are moved, copied or linked into the shown folder, a
// highlighted sub-folder or the parent.
#include "browser/fileops/drop_rules.h"
#include "browser/fileops/file_transfer.h"
#include "browser/fileops/shortcut_maker.h"
#include "browser/view/mirune_view.h"
#include "shell_common/path_bytes.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace browser {
namespace {

Qt::DropAction actionOf(DropEffect effect)
{
    return effect == DropEffect::Move ? Qt::MoveAction : Qt::CopyAction;
}

} // namespace

QMimeData* CMiruneView::dragData(std::vector<int>* draggedFolders) const
{
    QList<QUrl> urls;
    for (QListWidgetItem* item : selectedItems()) {
        const FolderEntry* entry = entryOf(item);
        if (entry == nullptr)
            continue;
        urls.push_back(shell::urlOfPath(pathOf(item)));
        if (entry->folder() && draggedFolders != nullptr)
            draggedFolders->push_back(item->data(Qt::UserRole).toInt());
    }
    if (urls.isEmpty())
        return nullptr;
    auto* dragged = new QMimeData;
    dragged->setUrls(urls);
    return dragged;
}

void CMiruneView::startDrag(Qt::DropActions)
{
    // The right button drags: its release opens no context menu.
    m_rightPress.reset();
    m_draggedFolders.clear();
    QMimeData* dragged = dragData(&m_draggedFolders);
    if (dragged == nullptr)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(dragged);
    if (QListWidgetItem* current = currentItem())
        drag->setPixmap(current->icon().pixmap(iconSize()));
    m_dragFromHere = true;
    if (m_services.runDrag)
        m_services.runDrag(*drag, Qt::CopyAction | Qt::MoveAction);
    m_dragFromHere = false;
    m_draggedFolders.clear();
}

void CMiruneView::clearDropTarget()
{
    if (m_dropTarget != nullptr)
        m_dropTarget->setData(Qt::BackgroundRole, QVariant());
    m_dropTarget = nullptr;
}

void CMiruneView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    if (!m_dragFromHere)
        m_rightButtonDrag = (event->buttons() & Qt::RightButton) != 0;
    dragMoveEvent(event);
    // The view takes the drag on entry whatever lies under the mouse (a drag from here
    // enters over the dragged item itself): Qt sends the moves and the drop only to the
    // widget that accepted the entry. Each move then decides for its own position.
    event->accept();
}

DragOverDecision CMiruneView::decideAt(const QPoint& pos, Qt::KeyboardModifiers keys, QListWidgetItem** hitOut) const
{
    const DropEffect proposed =
        proposedEffect((keys & Qt::ShiftModifier) != 0, (keys & Qt::ControlModifier) != 0);
    QListWidgetItem* hit = itemAt(pos);
    const FolderEntry* entry = entryOf(hit);
    DropHit kind = DropHit::Nothing;
    bool hitIsDragged = false;
    if (hit != nullptr && entry == nullptr) {
        kind = DropHit::Parent;
    } else if (entry != nullptr && entry->folder()) {
        kind = DropHit::Folder;
        const int index = hit->data(Qt::UserRole).toInt();
        hitIsDragged = std::find(m_draggedFolders.begin(), m_draggedFolders.end(), index) != m_draggedFolders.end();
    } else if (entry != nullptr) {
        kind = DropHit::File;
    }
    *hitOut = hit;
    return decideDragOver(kind, m_dragFromHere, hitIsDragged, proposed);
}

void CMiruneView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    QListWidgetItem* hit = nullptr;
    const DragOverDecision decision = decideAt(event->position().toPoint(), event->modifiers(), &hit);
    if (decision.target == TargetChange::Clear) {
        clearDropTarget();
    } else if (decision.target == TargetChange::SetToHit && hit != m_dropTarget) {
        clearDropTarget();
        m_dropTarget = hit;
        m_dropTarget->setData(Qt::BackgroundRole, palette().highlight());
    }
    startAutoScroll();
    if (decision.effect == DropEffect::None) {
        event->ignore();
        return;
    }
    event->setDropAction(actionOf(decision.effect));
    event->accept();
}

void CMiruneView::dragLeaveEvent(QDragLeaveEvent* event)
{
    clearDropTarget();
    QListWidget::dragLeaveEvent(event);
}

void CMiruneView::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    // Decided here as while dragging over (the drop point's item, the keys held), so a
    // drop never does other than the highlight promised.
    QListWidgetItem* hit = nullptr;
    const DragOverDecision decision = decideAt(event->position().toPoint(), event->modifiers(), &hit);
    if (decision.target == TargetChange::SetToHit)
        m_dropTarget = hit;
    else if (decision.target == TargetChange::Clear)
        clearDropTarget();
    std::string targetName;
    if (m_dropTarget != nullptr) {
        const FolderEntry* entry = entryOf(m_dropTarget);
        targetName = entry != nullptr ? entry->name : std::string(kParentTargetName);
    }
    clearDropTarget();
    const bool askFirst = m_rightButtonDrag;
    m_rightButtonDrag = false;
    if (decision.effect == DropEffect::None) {
        event->ignore();
        return;
    }
    event->setDropAction(actionOf(decision.effect));
    event->accept();

    const std::vector<std::string> paths = shell::localPathsOf(event->mimeData());
    const std::string destination = dropDestination(m_doc.folder(), targetName);
    const DropChoice choice = decision.effect == DropEffect::Move ? DropChoice::Move : DropChoice::Copy;
    const QPoint at = viewport()->mapToGlobal(event->position().toPoint());
    // The operation runs once the drop has ended, so that its questions do not hold up
    // the program the files came from. A right-button drop always asks first.
    QTimer::singleShot(0, this, [this, askFirst, at, choice, paths, destination] {
        const DropChoice chosen = askFirst && m_services.chooseDrop ? m_services.chooseDrop(at) : choice;
        runDrop(chosen, paths, destination);
    });
}

void CMiruneView::runDrop(DropChoice choice, const std::vector<std::string>& paths, const std::string& destination)
{
    if (choice == DropChoice::Cancel || paths.empty())
        return;
    m_doc.SuspendWatch();
    if (choice == DropChoice::Shortcut)
        makeShortcuts(paths, destination, m_prompter);
    else
        transferItems(paths, destination, choice == DropChoice::Move ? TransferMode::Move : TransferMode::Copy,
                      m_prompter);
    refreshFolder();
    m_doc.ResumeWatch();
}

} // namespace browser
