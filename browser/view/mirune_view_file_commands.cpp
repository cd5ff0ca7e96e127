// The file operations the thumbnail list starts: open, rename through label editing,
// delete to the trash, new folder and properties.
#include "browser/fileops/delete_items.h"
#include "browser/fileops/new_folder.h"
#include "browser/fileops/rename_rule.h"
#include "browser/view/folder_paths.h"
#include "browser/view/mirune_view.h"
#include "browser/view/properties_dlg.h"
#include "shell_common/path_bytes.h"
#include "shell_common/utf8_text.h"

#include <QApplication>
#include <QTimer>

namespace browser {

void CMiruneView::openSelected()
{
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.size() != 1 || entryOf(selected.front()) == nullptr)
        return;
    if (m_services.openWithDesktop)
        m_services.openWithDesktop(pathOf(selected.front()));
}

void CMiruneView::beginLabelEdit(QListWidgetItem* item)
{
    if (item == nullptr || entryOf(item) == nullptr)
        return;
    m_doc.SuspendWatch();
    m_editing = true;
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    setCurrentItem(item);
    editItem(item);
}

void CMiruneView::renameSelected()
{
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.size() == 1)
        beginLabelEdit(selected.front());
}

void CMiruneView::labelCommitted(const QModelIndex& index, const QString& text)
{
    m_committedIndex = QPersistentModelIndex(index);
    m_committedText = text;
}

bool CMiruneView::labelEdited(QListWidgetItem* item, const QString& text)
{
    FolderEntry* entry = const_cast<FolderEntry*>(entryOf(item));
    if (entry == nullptr)
        return true;
    // A label left as it was shown keeps the name's own bytes, also those it could not show.
    const std::string newName = text == shell::shownPath(entry->name) ? entry->name : shell::toUtf8String(text);
    const RenameResult result = renameItem(m_doc.folder(), entry->name, newName, entry->folder(), m_prompter);
    if (result != RenameResult::Renamed)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    item->setText(text);
    item->setToolTip(text);
    entry->name = newName;
    m_doc.SaveSortedCatalog();
    QApplication::restoreOverrideCursor();
    return true;
}

void CMiruneView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QListWidget::closeEditor(editor, hint);
    if (QListWidgetItem* edited = currentItem())
        edited->setFlags(edited->flags() & ~Qt::ItemIsEditable);
    if (!m_editing)
        return;
    if (!m_committedIndex.isValid()) {
        // Cancelled: the name stays.
        m_editing = false;
        m_doc.ResumeWatch();
        return;
    }
    // The editor is gone from the list but still unwinding its key or focus event; the
    // text is judged afterwards, so that a refusal's message box cannot take the focus
    // from it and end it a second time.
    const QPersistentModelIndex index = m_committedIndex;
    const QString text = m_committedText;
    m_committedIndex = QPersistentModelIndex();
    m_committedText.clear();
    QTimer::singleShot(0, this, [this, index, text] { judgeLabel(index, text); });
}

void CMiruneView::judgeLabel(const QPersistentModelIndex& index, const QString& text)
{
    // A refill in between (the index gone) leaves nothing to rename.
    const bool refused = index.isValid() && !labelEdited(itemFromIndex(index), text);
    m_editing = false;
    // The message box ran an event loop: the item is looked up again.
    if (refused && index.isValid())
        beginLabelEdit(itemFromIndex(index));
    m_doc.ResumeWatch();
}

void CMiruneView::deleteSelected()
{
    std::vector<std::string> names;
    for (QListWidgetItem* item : selectedItems())
        if (const FolderEntry* entry = entryOf(item))
            names.push_back(entry->name);
    if (names.empty() || !m_services.moveToTrash)
        return;
    m_doc.SuspendWatch();
    if (deleteItems(m_doc.folder(), names, m_prompter, m_services.moveToTrash))
        refreshFolder();
    m_doc.ResumeWatch();
}

void CMiruneView::newFolder()
{
    m_doc.SuspendWatch();
    const std::string name = makeNewFolder(m_doc.folder(), m_prompter);
    m_doc.ResumeWatch();
    if (name.empty())
        return;
    refreshFolder();
    if (QListWidgetItem* made = itemLabelled(shell::toQString(name))) {
        scrollToItem(made);
        clearSelection();
        made->setSelected(true);
        beginLabelEdit(made);
    }
}

void CMiruneView::showProperties()
{
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.size() != 1 || entryOf(selected.front()) == nullptr)
        return;
    CPropertiesDlg dialog(pathOf(selected.front()), this);
    dialog.exec();
}

} // namespace browser
