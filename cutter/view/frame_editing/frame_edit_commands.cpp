// FrameEditor: the editing commands with their enable and check rules, and the context
// menu that offers some of them.
#include "cutter/commands/command_ids.h"
#include "cutter/view/frame_editing/editing_texts.h"
#include "cutter/view/frame_editing/frame_editor.h"
#include "shell_common/qt_geometry.h"
#include "shell_common/utf8_text.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <iterator>

namespace cutter {
namespace {

// Every command the editor carries out: the modes, the edit menu, the frame properties,
// undo/redo, then the arrangement ids.
constexpr int kEditingCommands[] = {
    cmd::kSelectMode, cmd::kCreateMode, cmd::kDelete, cmd::kSelectAll, cmd::kFrameProperties,
    cmd::kCopy, cmd::kCut, cmd::kPaste, cmd::kUndo, cmd::kRedo,
    cmd::kAlignLeft, cmd::kAlignHorizontalCentre, cmd::kAlignRight, cmd::kAlignTop,
    cmd::kAlignVerticalCentre, cmd::kAlignBottom, cmd::kSameWidth, cmd::kSameHeight,
    cmd::kSameSize, cmd::kSpaceAcross, cmd::kSpaceDown,
};
constexpr size_t kFirstArrangeId = 10;
static_assert(kEditingCommands[kFirstArrangeId] == cmd::kAlignLeft);

bool isArrangeId(int id)
{
    const std::span<const int> arrange = std::span(kEditingCommands).subspan(kFirstArrangeId);
    return std::find(arrange.begin(), arrange.end(), id) != arrange.end();
}

struct MenuEntry {
    const char* text;   // null: a separator
    int id;
};

// Menu 102, first submenu.
constexpr MenuEntry kContextMenu[] = {
    {"切り取り(&T)", cmd::kCut},
    {"コピー(&C)", cmd::kCopy},
    {"貼り付け(&P)", cmd::kPaste},
    {nullptr, 0},
    {"削除(&D)\tDel", cmd::kDelete},
    {nullptr, 0},
    {"プロパティ(&P)", cmd::kFrameProperties},
};

} // namespace

std::span<const int> FrameEditor::editingCommands()
{
    return kEditingCommands;
}

bool FrameEditor::isEditingCommand(int id)
{
    return std::find(std::begin(kEditingCommands), std::end(kEditingCommands), id) !=
           std::end(kEditingCommands);
}

bool FrameEditor::isCheckableCommand(int id)
{
    return id == cmd::kSelectMode || id == cmd::kCreateMode || id == cmd::kFrameProperties;
}

bool FrameEditor::isCommandEnabled(int id) const
{
    // Frames live on a picture: without one, frames pasted from the frame clipboard would
    // be invisible and wait to be saved or lost with a picture that does not exist.
    if (!m_doc.pictureLoaded())
        return false;
    switch (id) {
    case cmd::kSelectMode:
    case cmd::kCreateMode:
    case cmd::kFrameProperties: return true;
    case cmd::kDelete:
    case cmd::kCopy:
    case cmd::kCut: return m_doc.SelectedCount() > 0;
    case cmd::kSelectAll: return m_doc.FrameCount() > 0;
    case cmd::kPaste: return m_doc.clipboardCount() > 0;
    case cmd::kUndo: return m_doc.canUndo();
    case cmd::kRedo: return m_doc.canRedo();
    case cmd::kSpaceAcross:
    case cmd::kSpaceDown: return m_doc.SelectedCount() >= 3;
    default: return isArrangeId(id) && m_doc.SelectedCount() >= 2 && m_doc.KeyIndex() >= 0;
    }
}

bool FrameEditor::isCommandChecked(int id) const
{
    switch (id) {
    case cmd::kSelectMode: return m_view.mouseMode() == kMouseSelect;
    case cmd::kCreateMode: return m_view.mouseMode() == kMouseCreate;
    case cmd::kFrameProperties: return m_host->propertyDialogOpen();
    default: return false;
    }
}

bool FrameEditor::runCommand(int id)
{
    if (!isEditingCommand(id) || !isCommandEnabled(id))
        return false;
    switch (id) {
    case cmd::kSelectMode: m_view.setMouseMode(kMouseSelect); break;
    case cmd::kCreateMode: m_view.setMouseMode(kMouseCreate); break;
    case cmd::kFrameProperties: m_host->togglePropertyDialog(); break;
    case cmd::kDelete: deleteSelected(); break;
    case cmd::kSelectAll: selectAll(); break;
    case cmd::kCopy: m_doc.CopyFrames(); break;
    case cmd::kCut:
        m_doc.CutFrames();
        redrawAll();
        selectionChanged();
        break;
    case cmd::kPaste: paste(); break;
    case cmd::kUndo:
    case cmd::kRedo: swapUndo(); break;
    default: arrange(id); break;
    }
    emit commandStatesChanged();
    return true;
}

void FrameEditor::deleteSelected()
{
    if (!m_prompter.askYesNo(editing_text::kDeleteQuestion))
        return;
    m_doc.SaveUndo();
    m_doc.DeleteSelected();
    redrawAll();
    selectionChanged();
}

void FrameEditor::selectAll()
{
    m_doc.SaveUndo();
    m_doc.SelectAll();
    redrawAll();
    selectionChanged();
}

void FrameEditor::paste()
{
    const QPoint scroll = m_view.scrollPosition();
    m_doc.PasteFrames(m_view.ViewToPicture(shell::fromQPoint<Point>(scroll)));
    redrawAll();
    selectionChanged();
}

void FrameEditor::swapUndo()
{
    m_doc.SwapUndo();
    redrawAll();
    selectionChanged();
}

void FrameEditor::arrange(int id)
{
    const QRect oldGroup = groupRect();
    m_doc.SaveUndo();
    if (id == cmd::kSpaceAcross || id == cmd::kSpaceDown)
        m_doc.SpaceSelected(id);
    else if (id == cmd::kSameWidth || id == cmd::kSameHeight || id == cmd::kSameSize)
        m_doc.SameSizeSelected(id);
    else
        m_doc.AlignSelected(id);
    // Frames inside the group move too: redraw everything the group covered or covers.
    redrawGroupChange(oldGroup);
    selectionChanged();
}

void FrameEditor::showContextMenu(QPoint viewportPoint)
{
    QMenu menu(m_view.window());
    for (const MenuEntry& entry : kContextMenu) {
        if (entry.text == nullptr) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(shell::toQString(entry.text));
        action->setData(entry.id);
        action->setEnabled(isCommandEnabled(entry.id));
    }
    const QAction* chosen = menu.exec(m_view.viewport()->mapToGlobal(viewportPoint));
    if (chosen != nullptr)
        runCommand(chosen->data().toInt());
}

} // namespace cutter
