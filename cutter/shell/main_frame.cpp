// The main window: construction, what the document reports, and window events.
#include "cutter/shell/main_frame.h"

#include "cutter/commands/command_ids.h"
#include "cutter/shell/accelerators.h"
#include "cutter/shell/artwork.h"
#include "cutter/dialogs/browser_link.h"
#include "cutter/document/frame_info_commands.h"
#include "cutter/shell/frame_dialog_link.h"
#include "cutter/shell/status_bar.h"
#include "cutter/view/frame_editing/frame_editor.h"
#include "cutter/view/trimora_view.h"
#include "desktop/program_icon.h"
#include "link/link_codes.h"
#include "base/file_kind.h"
#include "shell_common/absolute_path.h"
#include "shell_common/path_bytes.h"
#include "shell_common/qt_prompter.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>

namespace cutter {
namespace {

constexpr int kResizeRefitMilliseconds = 200;
constexpr int kIdleUpdateMilliseconds = 250;

// The first local file among dropped URLs; empty when none is one.
std::string firstLocalFile(const QMimeData* data)
{
    for (std::string& path : shell::localPathsOf(data))
        if (base::isFile(path))
            return std::move(path);
    return {};
}

} // namespace

CMainFrame::CMainFrame(CTrimoraDoc& doc, core::Profile& profile, core::Prompter& prompter, BrowserLink* link,
                       QWidget* parent)
    : shell::CPersistentFrame(profile, "Trimora-Bars", parent, kToolBarLayoutVersion),
      m_doc(doc),
      m_profile(profile),
      m_prompter(prompter),
      m_link(link),
      m_router(this),
      m_frameInfoDialogs(this)
{
    registerArtwork();
    setObjectName(QStringLiteral("mainFrame"));
    setWindowIcon(shell::programIcon(shell::kTrimoraIcon));
    m_recent.read(profile);

    m_view = new CTrimoraView(doc, prompter, profile, this);
    m_view->setObjectName(QStringLiteral("trimoraView"));
    setCentralWidget(m_view);
    m_doc.setObserver(this);
    m_dialogs = std::make_unique<FrameDialogLink>(doc, *m_view, prompter, this);
    m_editor = std::make_unique<FrameEditor>(*m_view, prompter, m_dialogs.get());

    registerFileCommands();
    registerEditCommands();
    registerViewCommands();
    registerToolCommands();
    buildMenuBar();
    m_bars = createToolBars(*this, m_router);
    m_status = new CTrimoraStatusBar(this);
    setStatusBar(m_status);
    installAccelerators(*this, m_router);

    QComboBox* zoomBox = m_bars.zoomBox();
    connect(zoomBox, &QComboBox::activated, this, [this](int index) {
        if (!m_doc.hasPicture())
            return;
        m_view->OnZoomIndex(index);
        m_view->setFocus();
    });
    connect(m_view, &CTrimoraView::zoomChanged, this, &CMainFrame::ShowZoom);
    connect(m_view, &CTrimoraView::statusTextChanged, m_status, &CTrimoraStatusBar::setPaneText);
    connect(m_view, &CTrimoraView::commandStatesChanged, &m_router, &shell::CommandRouter::refresh);
    connect(m_editor.get(), &FrameEditor::commandStatesChanged, &m_router, &shell::CommandRouter::refresh);
    // Pane 1 shows the selection: wherever it is brought up to date, so is the dialog.
    connect(m_view, &CTrimoraView::statusTextChanged, this, [this](int pane, const QString&) {
        if (pane == 1)
            m_dialogs->selectionChanged();
    });
    connect(&m_router, &shell::CommandRouter::executed, &m_router, &shell::CommandRouter::refresh);
    ShowZoom(m_view->zoomBoxIndex(), m_view->zoomText());

    m_resizeTimer.setSingleShot(true);
    m_resizeTimer.setInterval(kResizeRefitMilliseconds);
    connect(&m_resizeTimer, &QTimer::timeout, this, &CMainFrame::refitAfterResize);
    m_idleUpdate.setInterval(kIdleUpdateMilliseconds);
    connect(&m_idleUpdate, &QTimer::timeout, this, [this] {
        m_router.refresh();
        m_bars.zoomBox()->setEnabled(m_doc.hasPicture());
        m_bars.cutOutButton()->setEnabled(m_router.isEnabled(cmd::kCutOut));
    });
    m_idleUpdate.start();

    setAcceptDrops(true);
    updateTitle(m_doc.title());
    m_router.refresh();
    m_bars.zoomBox()->setEnabled(m_doc.hasPicture());
    m_bars.cutOutButton()->setEnabled(m_router.isEnabled(cmd::kCutOut));
    m_view->setFocus();
}

CMainFrame::~CMainFrame()
{
    m_doc.setObserver(nullptr);
    // Before the view goes: the editor leaves it and the dialog stops calling back.
    m_editor.reset();
    m_dialogs.reset();
}

void CMainFrame::placeBoxesOf(shell::QtPrompter& prompter)
{
    prompter.setParentWidget(this);
    m_dialogs->setBoxPrompter(&prompter);
}

bool CMainFrame::openDocumentFile(const std::string& path, std::unique_ptr<ReadAheadPicture> ahead)
{
    if (!m_dialogs->settleUnappliedChanges() || !m_doc.SaveModified())
        return false;
    if (!m_doc.OnOpenDocument(path, std::move(ahead))) {
        // The old picture may already be gone; the window must not show it any more.
        if (!m_doc.hasPicture())
            resetDisplay();
        m_router.refresh();
        return false;
    }
    m_view->OnInitialUpdate();
    m_recent.add(shell::absolutePath(path));
    updateRecentFileActions();
    m_router.refresh();
    m_bars.zoomBox()->setEnabled(true);
    return true;
}

void CMainFrame::ShowZoom(int boxIndex, const QString& text)
{
    QComboBox* box = m_bars.zoomBox();
    if (boxIndex >= 0 && boxIndex < box->count())
        box->setCurrentIndex(boxIndex);
    box->setEditText(text);
}

void CMainFrame::writeSettings()
{
    m_recent.write(m_profile);
}

void CMainFrame::releaseDisplay()
{
    m_view->releaseDisplay();
}

void CMainFrame::updateAllViews()
{
    m_view->updateAllViews();
    m_router.refresh();
}

void CMainFrame::pathNameChanged(std::string_view, std::string_view title)
{
    updateTitle(title);
}

void CMainFrame::statusSizeChanged(std::string_view text)
{
    m_view->statusSizeChanged(text);
}

void CMainFrame::resetScrollSizes(int width, int height)
{
    m_view->resetScrollSizes(width, height);
}

void CMainFrame::pictureConverted()
{
    m_view->pictureConverted();
    m_router.refresh();
}

void CMainFrame::pictureTrimmed()
{
    m_view->pictureTrimmed();
    m_router.refresh();
}

bool CMainFrame::storeFrameInfoRequested()
{
    // Nothing to store is nothing lost.
    if (!canStoreFrameInfo(m_doc))
        return true;
    return storeFrameInfoCommand(m_doc, m_frameInfoDialogs);
}

std::string CMainFrame::chooseSavePath()
{
    return chooseSavePicturePath(this, m_doc.pathName());
}

void CMainFrame::updateTitle(std::string_view title)
{
    const QString name = title.empty() ? QString::fromUtf8("無題") : shell::shownPath(title);
    setWindowTitle(name + QStringLiteral(" - Trimorex"));
}

void CMainFrame::redrawFrames()
{
    m_view->viewport()->update();
    m_view->UpdateSelectionStatus();
}

void CMainFrame::resetDisplay()
{
    // Nothing is left for the property dialog to edit.
    m_dialogs->closePropertyDialog();
    m_view->ResetDisplay();
}

void CMainFrame::refitAfterResize()
{
    if (m_doc.hasPicture() && m_view->zoomIndex() >= 0 && m_view->zoomIndex() <= 2)
        m_view->refitAfterResize();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The picture and frames are given up only after the property dialog's changes are
    // settled and the save questions agree.
    if (!m_dialogs->settleUnappliedChanges() || !m_doc.SaveModified()) {
        event->ignore();
        return;
    }
    m_view->viewport()->update();
    savePlacement();
    writeSettings();
    event->accept();
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    shell::CPersistentFrame::resizeEvent(event);
    const QSize client = m_view->size();
    if (m_minimised || client == m_lastClientSize)
        return;
    m_lastClientSize = client;
    m_resizeTimer.start();
}

void CMainFrame::changeEvent(QEvent* event)
{
    shell::CPersistentFrame::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const bool minimised = (windowState() & Qt::WindowMinimized) != 0;
    if (minimised != m_minimised && m_link != nullptr && m_link->isOpen())
        keepBrowserInStep(minimised);
    m_minimised = minimised;
}

void CMainFrame::keepBrowserInStep(bool minimised)
{
    // The browser's window goes down and comes back with this one, unless the user has
    // already put it down or up himself.
    const int state = m_link->windowState();
    if (state < 0)
        return;
    const bool browserMinimised = (state & pipelink::kLinkStatusMinimised) != 0;
    if (minimised && !browserMinimised)
        m_link->minimise();
    else if (!minimised && browserMinimised)
        m_link->restore();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (!firstLocalFile(event->mimeData()).empty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const std::string path = firstLocalFile(event->mimeData());
    if (path.empty())
        return;
    event->acceptProposedAction();
    activateWindow();
    openDocumentFile(path);
}

} // namespace cutter
