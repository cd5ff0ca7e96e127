#pragma once
// CMiruneView: the browser's thumbnail list. It shows the built entries of the
// document's folder (folders always, files whose extension the filter lets through),
// with "Parent" first except at the root, and starts the file operations, the picture
// popup and drag and drop. Item data is the entry's index in the document's list (-1
// for "Parent"); the list is refilled whenever the document's list changes.

#include "browser/catalog/mirune_doc.h"
#include "browser/fileops/drop_rules.h"
#include "browser/shell/settings_table.h"
#include "browser/view/view_services.h"
#include "core/listing/reg_comp.h"
#include "core/prompter.h"

#include <QListWidget>
#include <QMimeData>
#include <QPersistentModelIndex>
#include <QPointer>

#include <optional>
#include <string>
#include <vector>

namespace browser {

class CDisplayDialog2;


inline constexpr const char* kParentLabel = "Parent";

class CMiruneView : public QListWidget {
    Q_OBJECT
public:
    CMiruneView(CMiruneDoc& doc, SettingsTable& settings, core::Prompter& prompter, ViewServices services,
                QWidget* parent = nullptr);
    ~CMiruneView() override;

    // Copies the view's settings into the table (done once as the program ends).
    void storeSettings(SettingsTable& settings) const;

    // ---- filling ----
    // Clears the list and takes the image list of the current size.
    void attachImages();
    void refillFromTop();
    void refillKeepingScroll();
    // The document's SaveModified, the folder entered, images attached, refilled.
    void changeFolder(const std::string& folder);
    // Lists the folder again against the list in memory and refills keeping the scroll.
    void refreshFolder();
    // The catalog deleted and built afresh.
    void rebuildCatalog();

    // ---- filters and sizes ----
    int fileType() const { return m_fileType; }
    const std::string& currentPattern() const { return m_pattern; }
    const std::string& customPattern() const { return m_customPattern; }
    void setFileType(int type);
    // The custom pattern dialog's result: type 100 with this pattern.
    void setCustomPattern(const std::string& pattern);
    bool smallIcons() const { return m_smallIcons; }
    void setSmallIcons(bool small);
    int sizeMode() const { return m_sizeMode; }
    void setSizeMode(int mode) { m_sizeMode = mode; }

    // ---- selection and navigation ----
    void selectAllEntries();
    void selectAllPictures();
    bool atRoot() const;
    void goUp();
    // "表示対象 [%s]   総数 %d".
    QString statusText() const;

    // ---- file operations ----
    int selectedCount() const { return int(selectedItems().size()); }
    void openSelected();
    void renameSelected();
    void deleteSelected();
    void newFolder();
    void showProperties();

    // The entry an item shows; null for "Parent".
    const FolderEntry* entryOf(const QListWidgetItem* item) const;
    QListWidgetItem* itemLabelled(const QString& label) const;
    // The item's path in the shown folder; the parent folder for "Parent".
    std::string pathOf(const QListWidgetItem* item) const;
    bool editingLabel() const { return m_editing; }
    // What a drag of the selection carries: the selected items' paths as a list of file
    // URLs (text/uri-list), "Parent" left out; null when nothing is selected. The entry
    // indices of the folders among them are added to draggedFolders.
    QMimeData* dragData(std::vector<int>* draggedFolders = nullptr) const;
    CDisplayDialog2* popup() const;

signals:
    void titleChanged(const QString& title);
    void statusTextChanged(const QString& text);
    void contextMenuWanted(const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supported) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class LabelDelegate;
    void fill(bool keepScroll);
    QIcon iconOf(int imageIndex);
    void loadMatcher();
    void beginLabelEdit(QListWidgetItem* item);
    // The editor's text, from the item delegate as editing ends; judged once the editor
    // is closed.
    void labelCommitted(const QModelIndex& index, const QString& text);
    // The ended edit's text: the item renamed, or after the refusal's message the editor
    // open again on the item's name.
    void judgeLabel(const QPersistentModelIndex& index, const QString& text);
    // Renames the item to the text: true when renamed, false after the message.
    bool labelEdited(QListWidgetItem* item, const QString& text);
    void openItem(QListWidgetItem* item, bool ctrl);
    bool startPopup(QListWidgetItem* item);
    void clearDropTarget();
    // The drag-over decision at a point of the viewport with these keys held.
    DragOverDecision decideAt(const QPoint& pos, Qt::KeyboardModifiers keys, QListWidgetItem** hitOut) const;
    void runDrop(DropChoice choice, const std::vector<std::string>& paths, const std::string& destination);

    CMiruneDoc& m_doc;
    core::Prompter& m_prompter;
    ViewServices m_services;
    int m_fileType = 0;
    std::string m_pattern;
    std::string m_customPattern;
    core::CRegComp m_matcher{core::CRegComp::kBrowserTextLimit};
    bool m_smallIcons = false;
    int m_sizeMode = 2000;
    std::vector<QIcon> m_icons; // by image index, made when first shown
    bool m_editing = false;
    QPersistentModelIndex m_committedIndex; // the closing editor's item and text
    QString m_committedText;
    QPointer<CDisplayDialog2> m_popup;

    // Drag and drop.
    bool m_dragFromHere = false;
    std::vector<int> m_draggedFolders; // entry indices
    QListWidgetItem* m_dropTarget = nullptr;
    bool m_rightButtonDrag = false;
    std::optional<QPoint> m_rightPress; // where the right button went down, until it drags
};

} // namespace browser
