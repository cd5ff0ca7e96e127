// FrameEditor: the editing commands with their enable and check rules, and the context
// menu that offers some of them.
#include "cutter/view/frame_editing/edit_command_ids.h"
#include "cutter/view/frame_editing/editing_texts.h"
#include "cutter/view/frame_editing/frame_editor.h"
#include "shell_common/utf8_text.h"

#include <QAction>
#include <QMenu>

namespace cutter {

namespace {

constexpr int kArrangeIds[] = {
    command::kAlignLeft,  command::kAlignHorizontalCentre, command::kAlignRight, command::kAlignTop,
    command::kAlignVerticalCentre, command::kAlignBottom,   command::kSameWidth,  command::kSameHeight,
    command::kSameSize,   command::kSpaceAcross,           command::kSpaceDown,
};

bool isArrangeId(int id)
{
    for (int arrange : kArrangeIds)
        if (arrange == id)
            return true;
    return false;
}

struct MenuEntry {
    const char* text;   // null: a separator
    int id;
};

// Menu 102, first submenu.
constexpr MenuEntry kContextMenu[] = {
    {"切り取り(&T)", command::kEditCut},
    {"コピー(&C)", command::kEditCopy},
    {"貼り付け(&P)", command::kEditPaste},
    {nullptr, 0},
    {"削除(&D)\tDel", command::kEditDelete},
    {nullptr, 0},
    {"プロパティ(&P)", command::kFramePropertiesDialog},
};

} // namespace

bool FrameEditor::isEditingCommand(int id)
{
    switch (id) {
    case command::kFrameSelectMode:
    case command::kFrameCreateMode:
    case command::kEditDelete:
    case command::kEditSelectAll:
    case command::kFramePropertiesDialog:
    case command::kEditCopy:
    case command::kEditCut:
    case command::kEditPaste:
    case command::kUndo:
    case command::kRedo: return true;
    default: return isArrangeId(id);
    }
}

bool FrameEditor::isCommandEnabled(int id) const
{
    switch (id) {
    case command::kFrameSelectMode:
    case command::kFrameCreateMode:
    case command::kFramePropertiesDialog: return m_doc.pictureLoaded();
    case command::kEditDelete:
    case command::kEditCopy:
    case command::kEditCut: return m_doc.SelectedCount() > 0;
    case command::kEditSelectAll: return m_doc.FrameCount() > 0;
    case command::kEditPaste: return m_doc.clipboardCount() > 0;
    case command::kUndo: return m_doc.canUndo();
    case command::kRedo: return m_doc.canRedo();
    case command::kSpaceAcross:
    case command::kSpaceDown: return m_doc.SelectedCount() >= 3;
    default: return isArrangeId(id) && m_doc.SelectedCount() >= 2 && m_doc.KeyIndex() >= 0;
    }
}

bool FrameEditor::isCommandChecked(int id) const
{
    switch (id) {
    case command::kFrameSelectMode: return m_view.mouseMode() == kMouseSelect;
    case command::kFrameCreateMode: return m_view.mouseMode() == kMouseCreate;
    case command::kFramePropertiesDialog: return m_host->propertyDialogOpen();
    default: return false;
    }
}

bool FrameEditor::runCommand(int id)
{
    if (!isEditingCommand(id) || !isCommandEnabled(id))
        return false;
    switch (id) {
    case command::kFrameSelectMode: m_view.setMouseMode(kMouseSelect); break;
    case command::kFrameCreateMode: m_view.setMouseMode(kMouseCreate); break;
    case command::kFramePropertiesDialog: m_host->togglePropertyDialog(); break;
    case command::kEditDelete: deleteSelected(); break;
    case command::kEditSelectAll: selectAll(); break;
    case command::kEditCopy: m_doc.CopyFrames(); break;
    case command::kEditCut:
        m_doc.CutFrames();
        redrawAll();
        selectionChanged();
        break;
    case command::kEditPaste: paste(); break;
    case command::kUndo:
    case command::kRedo: swapUndo(); break;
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
    m_doc.PasteFrames(m_view.ViewToPicture({scroll.x(), scroll.y()}));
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
    if (id == command::kSpaceAcross || id == command::kSpaceDown)
        m_doc.SpaceSelected(id);
    else if (id == command::kSameWidth || id == command::kSameHeight || id == command::kSameSize)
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
