// The thumbnail list: filling, filters, sizes, selection, navigation and the mouse.
#include "browser/view/mirune_view.h"

#include "browser/catalog/shortcut.h"
#include "browser/view/display_dialog2.h"
#include "browser/view/file_types.h"
#include "browser/view/folder_paths.h"
#include "browser/view/label_delegate.h"
#include "shell_common/picture_image.h"
#include "shell_common/utf8_text.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <array>

namespace browser {
namespace {

// Each item stores its index in the document's entries under this role; the Parent item stores -1,
// which entryOf turns into no entry.
constexpr int kEntryRole = Qt::UserRole;
constexpr int kParentIndex = -1;

// What the picture popup shows: the whole picture of one of these types.
bool popupShows(std::string_view path)
{
    // Extensions are compared after lowering their case, so "PHOTO.JPG" matches "jpg".
    static constexpr std::array<std::string_view, 7> kTypes = {"bmp", "bmz", "jpg", "jpeg", "tif", "gif", "psd"};
    // Only the last path part is searched, so a dot in a folder name is never taken as the
    // extension: "/a.b/c" has none.
    const std::string_view extension = extensionOf(lastPathPart(path));
    for (std::string_view type : kTypes) {
        // The length check first rules out prefixes such as "jp" against "jpg".
        if (extension.size() != type.size())
            continue;
        bool same = true;
        for (size_t i = 0; i < type.size() && same; ++i)
            same = char(std::tolower(static_cast<unsigned char>(extension[i]))) == type[i];
        if (same)
            return true;
    }
    return false;
}

} // namespace

// The settings are read here once and the table is not kept; storeSettings writes the values back.
CMiruneView::CMiruneView(CMiruneDoc& doc, SettingsTable& settings, core::Prompter& prompter,
                         ViewServices services, QWidget* parent)
    : QListWidget(parent), m_doc(doc), m_prompter(prompter), m_services(std::move(services))
{
    setObjectName(QStringLiteral("miruneView"));
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
    setUniformItemSizes(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setMouseTracking(true);
    setItemDelegate(new LabelDelegate(*this));

    // A bad stored type falls back to 0, showing every file.
    m_fileType = normaliseFileType(settings.getInt(kDisplayMode, "FILE_TYPE", 0));
    m_customPattern = settings.getString(kDisplayMode, "FILE_PATTERN", "*");
    // Only a stored 1 means small icons; any other value gives the large list.
    m_smallIcons = settings.getInt(kDisplayMode, "MIRUNE_SIZE", 0) == 1;
    m_sizeMode = settings.getInt(kDisplayMode, "SIZE_MODE", 2000);
    m_pattern = patternOfType(m_fileType, m_customPattern);
    // The matcher must be reloaded each time m_pattern changes, as every setter below does.
    loadMatcher();
}

CMiruneView::~CMiruneView() = default;

// A row missing from the table makes its setter return false, and that result is ignored here.
void CMiruneView::storeSettings(SettingsTable& settings) const
{
    settings.setInt(kDisplayMode, "FILE_TYPE", m_fileType);
    settings.setString(kDisplayMode, "FILE_PATTERN", m_customPattern);
    settings.setInt(kDisplayMode, "MIRUNE_SIZE", m_smallIcons ? 1 : 0);
    settings.setInt(kDisplayMode, "SIZE_MODE", m_sizeMode);
}

void CMiruneView::loadMatcher()
{
    m_matcher.SetPatterns(m_pattern);
}

// ---- filling ----

void CMiruneView::attachImages()
{
    // The drop target is reset because clear() deletes the item it may point to.
    clear();
    m_dropTarget = nullptr;
    const ImageList& list = m_smallIcons ? m_doc.smallList() : m_doc.largeList();
    // The icon cache gets one empty slot per image of the list now in use.
    m_icons.assign(size_t(list.count()), QIcon());
    const int side = list.side();
    setIconSize(QSize(side, side));
    // Cells are 28 px wider than the icon and a text line plus 16 px taller: side 96 with font
    // height 16 gives 124 x 128.
    setGridSize(QSize(side + 28, side + fontMetrics().height() + 16));
    emit titleChanged(QStringLiteral("MIRUNE - ") + shell::toQString(m_doc.folder()));
}

QIcon CMiruneView::iconOf(int imageIndex)
{
    const ImageList& list = m_smallIcons ? m_doc.smallList() : m_doc.largeList();
    // The cache is rebuilt if the list's count changed since attachImages.
    if (m_icons.size() != size_t(list.count()))
        m_icons.assign(size_t(list.count()), QIcon());
    // An out-of-range index falls back to image 0; if the list is empty, the next check returns an
    // empty icon.
    if (imageIndex < 0 || imageIndex >= list.count())
        imageIndex = 0;
    if (imageIndex >= list.count())
        return {};
    QIcon& icon = m_icons[size_t(imageIndex)];
    // Each icon is converted on first use and then kept in the cache.
    if (icon.isNull())
        icon = QIcon(QPixmap::fromImage(shell::pictureToImage(list.cell(imageIndex))));
    return icon;
}

void CMiruneView::fill(bool keepScroll)
{
    // The scroll position is read before clear() resets it.
    const int scrollY = verticalScrollBar()->value();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Updates are off while items are added, and on again before the scroll is restored.
    setUpdatesEnabled(false);
    clear();
    m_dropTarget = nullptr;
    if (const FolderEntryList* list = m_doc.entries()) {
        // Every folder except the root starts with the Parent item, drawn with image 0.
        if (!atRoot()) {
            auto* parentItem = new QListWidgetItem(iconOf(0), QString::fromLatin1(kParentLabel));
            parentItem->setData(kEntryRole, kParentIndex);
            addItem(parentItem);
        }
        for (int i = 0; i < list->count(); ++i) {
            const FolderEntry& entry = list->entries[size_t(i)];
            // Entries that are not built are skipped.
            if (!entry.built())
                continue;
            // Folders are always shown; a file is shown only when its extension matches the
            // pattern.
            if (!entry.folder() && m_matcher.MatchAny(extensionOf(entry.name)) == 0)
                continue;
            const QString name = shell::toQString(entry.name);
            auto* item = new QListWidgetItem(iconOf(entry.imageIndex()), name);
            // A long name is cut short under its cell; the tool tip shows it whole.
            item->setToolTip(name);
            // The stored value is the entry's index, which differs from the list row once entries
            // are skipped.
            item->setData(kEntryRole, i);
            addItem(item);
        }
    }
    setUpdatesEnabled(true);
    if (keepScroll)
        verticalScrollBar()->setValue(scrollY);
    QApplication::restoreOverrideCursor();
    // The count includes the Parent item: 10 files in a subfolder give 総数 11.
    emit statusTextChanged(statusText());
}

void CMiruneView::refillFromTop()
{
    fill(false);
    scrollToTop();
}

void CMiruneView::refillKeepingScroll()
{
    fill(true);
}

void CMiruneView::changeFolder(const std::string& folder)
{
    // Modified data is saved, and the items referring to the old entries are cleared, before the
    // next folder opens.
    m_doc.SaveModified();
    clear();
    m_doc.OpenFolder(folder);
    attachImages();
    refillFromTop();
}

void CMiruneView::refreshFolder()
{
    // attachImages clears the list, so the scroll position is saved here and set again after fill.
    const int scrollY = verticalScrollBar()->value();
    m_doc.BuildCatalog(m_doc.folder());
    attachImages();
    fill(false);
    verticalScrollBar()->setValue(scrollY);
}

void CMiruneView::rebuildCatalog()
{
    clear();
    m_doc.RebuildCatalog();
    attachImages();
    fill(false);
}

// ---- filters and sizes ----

void CMiruneView::setFileType(int type)
{
    m_fileType = normaliseFileType(type);
    m_pattern = patternOfType(m_fileType, m_customPattern);
    loadMatcher();
    refillFromTop();
}

void CMiruneView::setCustomPattern(const std::string& pattern)
{
    m_customPattern = pattern;
    // A custom pattern always switches the type to the custom one.
    m_fileType = kCustomFileType;
    m_pattern = pattern;
    loadMatcher();
    refillFromTop();
}

void CMiruneView::setSmallIcons(bool small)
{
    m_smallIcons = small;
    // The icons change lists, so attachImages runs first to reset the cache and cell size.
    attachImages();
    refillFromTop();
}

// ---- selection and navigation ----

void CMiruneView::selectAllEntries()
{
    // Every item with an entry gets selected; the Parent item gets deselected.
    for (int i = 0; i < count(); ++i)
        item(i)->setSelected(entryOf(item(i)) != nullptr);
}

void CMiruneView::selectAllPictures()
{
    for (int i = 0; i < count(); ++i) {
        const FolderEntry* entry = entryOf(item(i));
        // Only entries that are pictures stay selected.
        item(i)->setSelected(entry != nullptr && entry->picture());
    }
}

bool CMiruneView::atRoot() const
{
    return isRootFolder(m_doc.folder());
}

void CMiruneView::goUp()
{
    // At the root nothing happens.
    if (!atRoot())
        changeFolder(parentFolder(m_doc.folder()));
}

CDisplayDialog2* CMiruneView::popup() const
{
    return m_popup.data();
}

QString CMiruneView::statusText() const
{
    return shell::toQString(browser::statusText(m_pattern, count()));
}

const FolderEntry* CMiruneView::entryOf(const QListWidgetItem* item) const
{
    if (item == nullptr)
        return nullptr;
    const int index = item->data(kEntryRole).toInt();
    const FolderEntryList* list = m_doc.entries();
    // The index is checked against the current entries, so a stale or Parent index gives null.
    if (index < 0 || list == nullptr || index >= list->count())
        return nullptr;
    return &list->entries[size_t(index)];
}

// The first item whose text matches exactly.
QListWidgetItem* CMiruneView::itemLabelled(const QString& label) const
{
    for (int i = 0; i < count(); ++i)
        if (item(i)->text() == label)
            return item(i);
    return nullptr;
}

std::string CMiruneView::pathOf(const QListWidgetItem* item) const
{
    const FolderEntry* entry = entryOf(item);
    if (entry == nullptr)
        return parentFolder(m_doc.folder());
    return pathInFolder(m_doc.folder(), entry->name);
}

// ---- mouse and keys ----

void CMiruneView::openItem(QListWidgetItem* item, bool ctrl)
{
    const FolderEntry* entry = entryOf(item);
    const std::string path = pathOf(item);
    // The Parent item and folders go to another browser with Ctrl held, if that service is set;
    // otherwise the view moves there.
    if (entry == nullptr || entry->folder()) {
        if (ctrl) {
            if (m_services.startBrowser)
                m_services.startBrowser(path);
        } else {
            changeFolder(path);
        }
        return;
    }
    std::string target = path;
    if (IsShortcutName(entry->name)) {
        const std::string resolved = ResolveShortcut(path);
        // A shortcut that resolves to nothing is opened as its own path.
        if (!resolved.empty())
            target = resolved;
    }
    // Without the desktop service, opening a file does nothing.
    if (m_services.openWithDesktop)
        m_services.openWithDesktop(target);
}

void CMiruneView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListWidgetItem* hit = itemAt(event->position().toPoint());
    // Other buttons' double-clicks return without reaching the base class.
    if (hit == nullptr || event->button() != Qt::LeftButton)
        return;
    // Every item with an entry is deselected; the Parent item keeps its state, and then only the
    // hit is added.
    for (int i = 0; i < count(); ++i)
        if (entryOf(item(i)) != nullptr)
            item(i)->setSelected(false);
    hit->setSelected(true);
    openItem(hit, (event->modifiers() & Qt::ControlModifier) != 0);
}

bool CMiruneView::startPopup(QListWidgetItem* item)
{
    const FolderEntry* entry = entryOf(item);
    // Only file entries that are pictures get a popup.
    if (entry == nullptr || entry->folder() || !entry->picture())
        return false;
    std::string path = pathOf(item);
    if (IsShortcutName(entry->name))
        path = ResolveShortcut(path);
    // A shortcut that resolves to "" or a target of another type gets no popup.
    if (path.empty() || !popupShows(path))
        return false;
    m_popup = new CDisplayDialog2(path, m_prompter, this);
    // The loader's message is a modal box, which takes the release of the button: when the
    // button is up by then, so is the gesture, and the popup goes with it.
    if ((QGuiApplication::mouseButtons() & Qt::LeftButton) == 0) {
        // Deleting through m_popup also clears it, so the release handler finds no popup.
        delete m_popup.data();
        return false;
    }
    m_popup->show();
    return true;
}

void CMiruneView::mousePressEvent(QMouseEvent* event)
{
    const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
    // Shift+Ctrl+left starts the popup and is kept from the base class, so the selection stays
    // unchanged.
    if (event->button() == Qt::LeftButton && (event->modifiers() & both) == both) {
        startPopup(itemAt(event->position().toPoint()));
        return;
    }
    m_rightButtonDrag = event->button() == Qt::RightButton;
    // The press point is kept for the distance check on release.
    if (m_rightButtonDrag)
        m_rightPress = event->position().toPoint();
    QListWidget::mousePressEvent(event);
}

void CMiruneView::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing the left button ends the popup, and that release never reaches the base class.
    if (m_popup && event->button() == Qt::LeftButton) {
        delete m_popup.data();
        return;
    }
    QListWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::RightButton || !m_rightPress)
        return;
    const QPoint pressed = *m_rightPress;
    m_rightPress.reset();
    // A short move opens the menu, and a longer one counts as a drag: with a distance of 10, a
    // move of 3 right and 4 down (7) opens it.
    if ((event->position().toPoint() - pressed).manhattanLength() < QApplication::startDragDistance())
        emit contextMenuWanted(event->globalPosition().toPoint());
}

void CMiruneView::mouseMoveEvent(QMouseEvent* event)
{
    // The status text is sent again on every move.
    emit statusTextChanged(statusText());
    // While the popup is up, the base class never sees moves, so no drag or rubber band starts.
    if (m_popup)
        return;
    QListWidget::mouseMoveEvent(event);
}

void CMiruneView::keyPressEvent(QKeyEvent* event)
{
    // Only a plain Delete deletes; with modifiers the key goes to the base class.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        deleteSelected();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void CMiruneView::contextMenuEvent(QContextMenuEvent* event)
{
    // The mouse's menu opens on the release of the button, so that the button can drag
    // first; the menu key's opens at once.
    event->accept();
    // A mouse request is only accepted here; its menu comes from the right button's release.
    if (event->reason() != QContextMenuEvent::Mouse)
        emit contextMenuWanted(event->globalPos());
}

} // namespace browser
