// The browser's main window: timers, the topmost switch, folder changes and printing.
#include "browser/shell/main_frame.h"

#include "base/file_kind.h"
#include "browser/shell/busy_input_gate.h"
#include "browser/shell/thumbnail_printer.h"
#include "browser/view/mirune_view.h"
#include "desktop/program_icon.h"
#include "shell_common/absolute_path.h"
#include "shell_common/path_bytes.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMimeData>
#include <QPrintDialog>
#include <QStatusBar>

namespace browser {

// The order of the steps matters. The view comes first, because the gate, the signal links and the
// timers all use it. The commands are registered before the menu bar and the tool bar, which look
// their actions up in the router by id. The feedback callbacks capture this, so the destructor
// empties them again.
CMainFrame::CMainFrame(CMiruneDoc& doc, SettingsTable& settings, core::Profile& profile, core::Prompter& prompter,
                       QtBuildFeedback& feedback, ViewServices services, QWidget* parent)
    : shell::CPersistentFrame(profile, "Mirune-Bars", parent), m_doc(doc), m_profile(profile),
      m_prompter(prompter), m_feedback(feedback), m_printer(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("miruneFrame"));
    setWindowIcon(shell::programIcon(shell::kMiruneIcon));
    // Only a stored 1 turns topmost on. A missing key reads as 0 and leaves it off.
    m_topMost = settings.getInt(kDisplayMode, "TOPMOST", 0) == 1;
    setWindowFlag(Qt::WindowStaysOnTopHint, m_topMost);
    setAcceptDrops(true);

    m_view = new CMiruneView(doc, settings, prompter, std::move(services), this);
    setCentralWidget(m_view);
    // While a catalog is built the window paints and answers, but runs no command.
    m_router.setGate([this] { return !m_doc.building(); });
    (new BusyInputGate([this] { return m_doc.building(); }, this))->watch(m_view);
    connect(m_view, &CMiruneView::titleChanged, this, &QWidget::setWindowTitle);
    connect(m_view, &CMiruneView::contextMenuWanted, this, &CMainFrame::popUpContextMenu);
    // Menu items, tool bar buttons and keys show the state of their commands at once: after
    // every command, every change of selection and every change of folder or size.
    connect(&m_router, &shell::CommandRouter::executed, &m_router, &shell::CommandRouter::refresh);
    connect(m_view, &QListWidget::itemSelectionChanged, &m_router, &shell::CommandRouter::refresh);
    connect(m_view, &CMiruneView::titleChanged, &m_router, &shell::CommandRouter::refresh);

    // The recent list is read before buildMenuBar, so the first updateRecentMenu already shows it.
    m_recent.read(profile);
    m_feedback.setOwner(this);
    // Each folder the document lists goes to the front of the recent list, and the submenu is
    // rebuilt.
    m_feedback.setFolderListed([this](const std::string& folder) {
        m_recent.add(folder);
        updateRecentMenu();
    });
    m_feedback.setBuilding([this](bool building) { buildingChanged(building); });

    registerCommands();
    registerViewCommands();
    buildMenuBar();
    buildToolBar();
    buildStatusBar();
    // m_message exists only once buildStatusBar has run, so this link has to come after it.
    connect(m_view, &CMiruneView::statusTextChanged, m_message, &QLabel::setText);

    // Single-shot and restarted by each resize. A drag of the window's edge therefore gives one
    // refill, 100 ms after the last size change.
    m_refillTimer.setSingleShot(true);
    m_refillTimer.setInterval(kRefillDelayMs);
    connect(&m_refillTimer, &QTimer::timeout, this, [this] {
        // A refill would end a label being edited and drop its text.
        if (m_doc.building() || m_view->editingLabel()) {
            // Retries every 100 ms until no build runs and no label is being edited. The refill is
            // put off, not lost.
            m_refillTimer.start();
            return;
        }
        ++m_refills;
        m_view->refillFromTop();
    });
    // Each folderChanged restarts this 2000 ms wait, so a burst of changes gives a single refresh.
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(kRefreshDelayMs);
    connect(&m_refreshTimer, &QTimer::timeout, this, [this] {
        if (m_doc.building() || m_view->editingLabel()) {
            m_refreshTimer.start();
            return;
        }
        ++m_refreshes;
        m_view->refreshFolder();
    });
    // Repeats every 60000 ms. A tick that falls during a build is skipped, and the next tick tries
    // again.
    m_saveTimer.setInterval(kCatalogSaveMs);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] {
        if (!m_doc.building())
            m_doc.SaveModified();
    });
    m_saveTimer.start();
    // The first refresh gives every action the right enabled and checked state before the window
    // is shown.
    m_router.refresh();
}

CMainFrame::~CMainFrame()
{
    // The feedback object outlives the frame in CMiruneApp. Its callbacks, which capture this, are
    // emptied so that no later report reaches a destroyed frame.
    m_saveTimer.stop();
    m_feedback.setOwner(nullptr);
    m_feedback.setFolderListed({});
    m_feedback.setBuilding({});
}

void CMainFrame::initialUpdate()
{
    // InitInstance calls this right after the document has opened the start folder, so the refill
    // lists that folder.
    m_view->attachImages();
    m_view->refillFromTop();
    m_router.refresh();
}

void CMainFrame::setTopMost(bool on)
{
    m_topMost = on;
    // Taken before the flag changes, so a window that was hidden stays hidden.
    const bool shown = isVisible();
    // Changing the flag takes the window down; it comes back where it was.
    const QRect place = geometry();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown) {
        setGeometry(place);
        show();
    }
    m_router.refresh();
}

void CMainFrame::folderChanged()
{
    // Only starts the wait; the refresh itself runs in the timer's handler above.
    m_refreshTimer.start();
}

void CMainFrame::setCatalogSaveInterval(std::chrono::milliseconds interval)
{
    // QTimer::start with an interval sets the new interval and restarts a running timer from zero.
    m_saveTimer.start(interval);
}

void CMainFrame::openFolder(const std::string& folder)
{
    // During a build the change is dropped, not deferred.
    if (m_doc.building())
        return;
    m_view->changeFolder(folder);
    m_router.refresh();
}

void CMainFrame::storeSettings(SettingsTable& settings) const
{
    // Stored as 1 or 0, the form the constructor reads back.
    settings.setInt(kDisplayMode, "TOPMOST", m_topMost ? 1 : 0);
    m_view->storeSettings(settings);
}

void CMainFrame::writeRecentFolders()
{
    m_recent.write(m_profile);
}

QString CMainFrame::statusMessage() const
{
    return m_message->text();
}

void CMainFrame::buildingChanged(bool building)
{
    m_router.refresh();
    // The close runs from the event loop after this callback has returned. closeEvent then finds
    // that no build is running and goes ahead.
    if (!building && m_closeAfterBuild)
        QTimer::singleShot(0, this, &QWidget::close);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_doc.building()) {
        // The build stops at its next look and the window closes once it has: the
        // thumbnails made so far are kept in the catalog.
        m_closeAfterBuild = true;
        m_feedback.requestStop();
        event->ignore();
        return;
    }
    // The changed catalog and the window's placement are saved before the close is accepted.
    m_doc.SaveModified();
    savePlacement();
    event->accept();
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    shell::CPersistentFrame::resizeEvent(event);
    // The view's size is what counts. A frame resize that leaves the view's size unchanged, or
    // that leaves it empty, starts no refill.
    const QSize client = m_view->size();
    if (!client.isEmpty() && client != m_lastClientSize) {
        m_lastClientSize = client;
        m_refillTimer.start();
    }
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags that carry URLs are taken, and none during a build. Folder or file is decided at
    // the drop.
    if (event->mimeData()->hasUrls() && !m_doc.building())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    // The first local path that is a folder is opened, and the paths after it are ignored. If none
    // is a folder, the drop is not accepted.
    for (const std::string& path : shell::localPathsOf(event->mimeData())) {
        if (base::isFolder(path)) {
            event->acceptProposedAction();
            openFolder(shell::absolutePath(path));
            return;
        }
    }
}

int CMainFrame::printThumbnails()
{
    // Items are taken in the view's order. With five items of which the second and fourth are
    // selected, the sheet gets two items in that order. With none selected it gets all five.
    std::vector<SheetItem> items;
    const QList<QListWidgetItem*> selected = m_view->selectedItems();
    for (int i = 0; i < m_view->count(); ++i) {
        QListWidgetItem* item = m_view->item(i);
        if (!selected.isEmpty() && !item->isSelected())
            continue;
        const FolderEntry* entry = m_view->entryOf(item);
        // An item with no folder entry is printed with image index 0.
        items.push_back({item->text(), entry != nullptr ? entry->imageIndex() : 0});
    }
    ThumbnailPrinter printer(m_prompter, this);
    return printer.print(m_printer, items, m_doc.largeList(), m_doc.folder());
}

void CMainFrame::showPrintDialog()
{
    QPrintDialog dialog(&m_printer, m_view);
    // Printing the selection is offered only when something is selected. Page ranges are never
    // offered.
    const bool anySelected = !m_view->selectedItems().isEmpty();
    dialog.setOption(QAbstractPrintDialog::PrintSelection, anySelected);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (anySelected)
        dialog.setPrintRange(QAbstractPrintDialog::Selection);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // printThumbnails prints the selection whenever there is one, so a choice of all pages clears
    // the selection first to make it take every item.
    if (dialog.printRange() == QAbstractPrintDialog::AllPages)
        m_view->clearSelection();
    printThumbnails();
}

void CMainFrame::showPrinterSetup()
{
    QPrintDialog dialog(&m_printer, m_view);
    // The same print dialog serves as the printer setup. Whatever is set here stays in m_printer
    // for later prints.
    dialog.setWindowTitle(QString::fromUtf8("プリンタの設定"));
    dialog.exec();
}

} // namespace browser
