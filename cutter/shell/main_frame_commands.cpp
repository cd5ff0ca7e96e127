// The main window's commands: each id with its handler, enable rule and check rule.
// Handlers only call the document, the view and the dialogs that own the work.
#include "cutter/shell/main_frame.h"

#include "base/file_kind.h"
#include "cutter/commands/command_ids.h"
#include "cutter/convert/source_commands.h"
#include "cutter/dialogs/browser_link.h"
#include "cutter/dialogs/browser_start_folder.h"
#include "cutter/dialogs/mk_wk_mesh_dlg.h"
#include "cutter/dialogs/source_picture_commands.h"
#include "cutter/document/frame_info_commands.h"
#include "cutter/shell/about_dlg.h"
#include "cutter/shell/clipboard_glue.h"
#include "cutter/shell/frame_dialog_link.h"
#include "cutter/shell/help_text.h"
#include "cutter/shell/local_help_dlg.h"
#include "cutter/shell/status_bar.h"
#include "cutter/view/frame_editing/frame_editor.h"
#include "cutter/view/trimora_view.h"
#include "cutter/view/zoom_table.h"
#include "shell_common/absolute_path.h"
#include "shell_common/utf8_text.h"

#include <QPageSetupDialog>
#include <QToolBar>

namespace cutter {

void CMainFrame::registerFileCommands()
{
    CTrimoraDoc& doc = m_doc;
    auto loaded = [&doc] { return doc.pictureLoaded(); };
    auto present = [&doc] { return doc.hasPicture(); };

    // Each way of giving up the picture first settles what the property dialog holds
    // unapplied, then asks the document's save questions.
    m_router.add(cmd::kFileOpen, [this] {
        if (!m_dialogs->settleUnappliedChanges() || !m_doc.SaveModified())
            return;
        m_view->viewport()->update();
        const std::string path = chooseOpenPicturePath(this);
        if (!path.empty())
            openDocumentFile(path);
    });
    m_router.add(cmd::kOpenFromClipboard, [this] {
        if (!m_dialogs->settleUnappliedChanges())
            return;
        const std::vector<uint8_t> block = clipboardDibBlock();
        if (m_doc.OpenFromClipboard(block))
            m_view->AfterClipboardPicture();
    }, [] { return clipboardOffersPicture(); });
    m_router.add(cmd::kCopyToClipboard, [this] { putDibBlockOnClipboard(m_doc.CopyToClipboard()); }, loaded);
    m_router.add(cmd::kFileClose, [this] {
        if (m_dialogs->settleUnappliedChanges() && m_doc.ClosePicture())
            resetDisplay();
    }, loaded);
    m_router.add(cmd::kFileSave, [this] {
        savePicture(m_doc.picturePath().empty() ? chooseSavePath() : m_doc.picturePath());
    }, present);
    m_router.add(cmd::kFileSaveAs, [this] { savePicture(chooseSavePath()); }, present);
    m_router.add(cmd::kFilePrint, [this] { m_view->OnFilePrint(); }, [this] { return m_view->canPrint(); });
    m_router.add(cmd::kFilePrintSetup, [this] {
        QPageSetupDialog dialog(&m_view->printer(), this);
        dialog.exec();
    }, [this] { return m_view->canPrint(); });
    m_router.add(cmd::kFilePrintPreview, [this] { m_view->OnFilePrintPreview(); },
                 [this] { return m_view->canPrint(); });
    for (int i = 0; i < shell::kRecentFileCount; ++i)
        m_router.add(cmd::kRecentFileFirst + i, [this, i] { openRecentFile(i); },
                     [this, i] { return size_t(i) < m_recent.paths().size(); });
    m_router.add(cmd::kAppExit, [this] { close(); });

    m_router.add(cmd::kBatch, [this] { runBatch(); });
    m_router.add(cmd::kConversionTool, [this] { runConversionTool(); });
}

void CMainFrame::registerEditCommands()
{
    CTrimoraDoc& doc = m_doc;
    // Frame editing belongs to the frame editor: the window only routes its commands.
    FrameEditor* editor = m_editor.get();
    for (int id : FrameEditor::editingCommands()) {
        const shell::CommandRouter::Rule checked = [editor, id] { return editor->isCommandChecked(id); };
        m_router.add(id, [editor, id] { editor->runCommand(id); }, [editor, id] { return editor->isCommandEnabled(id); },
                     FrameEditor::isCheckableCommand(id) ? checked : shell::CommandRouter::Rule());
    }

    // The document tells the view about the changed picture itself.
    m_router.add(cmd::kConvertSource, [this] { runSourceConversion(this, m_doc, m_profile); },
                 [&doc] { return CanConvertSource(doc); });
    m_router.add(cmd::kTrimSource, [this] { runSourceTrimming(m_doc); }, [&doc] { return CanTrimSource(doc); });

    m_router.add(cmd::kCutOut, [this] { runCutOut(); },
                 [&doc] { return doc.pictureLoaded() && doc.FrameCount() > 0; });
}

void CMainFrame::registerViewCommands()
{
    CTrimoraView* view = m_view;
    auto canZoom = [view] { return view->canZoom(); };
    for (int index = 0; index < zoom::kEntryCount; ++index)
        m_router.add(zoom::kTable[size_t(index)].commandId, [view, index] { view->OnZoomIndex(index); }, canZoom,
                     [view, index] { return view->isZoomChecked(index); });
    m_router.add(cmd::kWholeView, [view] { view->OnWholeView(); }, canZoom);
    m_router.add(cmd::kZoomIn, [view] { view->OnZoomIn(); }, canZoom);
    m_router.add(cmd::kZoomOut, [view] { view->OnZoomOut(); }, canZoom);
    m_router.add(cmd::kPreviousZoom, [view] { view->OnPreviousZoom(); }, canZoom);
    m_router.add(cmd::kZoomRectTool, [view] { view->OnZoomRectTool(); }, canZoom);
    m_router.add(cmd::kZoom100Tool, [view] { view->OnZoom100Tool(); }, canZoom);

    m_router.add(cmd::kFrameNames, [view] { view->OnFrameNames(); }, {}, [view] { return view->frameNamesShown(); });
    m_router.add(cmd::kModeOutlineXor, [view] { view->OnDisplayOutlineXor(); }, {},
                 [view] { return view->displayMode() == kDisplayOutlineXor; });
    m_router.add(cmd::kModeAreaXor, [view] { view->OnDisplayAreaInvert(); }, {},
                 [view] { return view->displayMode() == kDisplayAreaInvert; });
    m_router.add(cmd::kModeOutlineColour, [view] { view->OnDisplayOutlineColour(); }, {},
                 [view] { return view->displayMode() == kDisplayOutlineColour; });
    m_router.add(cmd::kFrameColour, [view] { view->OnFrameColour(); });
    m_router.add(cmd::kBackgroundColour, [view] { view->OnBackgroundColour(); });

    m_router.add(cmd::kViewToolBar, [this] {
        const bool show = m_bars.main->isHidden();
        for (QToolBar* half : m_bars.mainHalves())
            half->setVisible(show);
    }, {}, [this] { return m_bars.main != nullptr && !m_bars.main->isHidden(); });
    m_router.add(cmd::kViewAlignBar, [this] { m_bars.align->setVisible(m_bars.align->isHidden()); }, {},
                 [this] { return m_bars.align != nullptr && !m_bars.align->isHidden(); });
    m_router.add(cmd::kViewSizeBar, [this] { m_bars.size->setVisible(m_bars.size->isHidden()); }, {},
                 [this] { return m_bars.size != nullptr && !m_bars.size->isHidden(); });
    m_router.add(cmd::kViewStatusBar, [this] { m_status->setVisible(m_status->isHidden()); }, {},
                 [this] { return m_status != nullptr && !m_status->isHidden(); });

    m_router.add(cmd::kMirune, [this] { toggleBrowser(); }, [this] { return m_link != nullptr; },
                 [this] { return m_link != nullptr && m_link->isOpen(); });
}

void CMainFrame::registerToolCommands()
{
    CTrimoraDoc& doc = m_doc;
    m_router.add(cmd::kStoreFrameInfo, [this] { storeFrameInfoCommand(m_doc, m_frameInfoDialogs); },
                 [&doc] { return canStoreFrameInfo(doc); });
    m_router.add(cmd::kReadFrameInfo, [this] {
        readFrameInfoCommand(m_doc, m_frameInfoDialogs);
        redrawFrames();
    }, [&doc] { return canReadFrameInfo(doc); });

    m_router.add(cmd::kFrameMesh, [this] {
        if (runFrameMeshCommand(m_doc, m_profile, m_prompter, m_dialogs->modalParent()))
            redrawFrames();
    }, [&doc] { return doc.pictureLoaded(); });

    m_router.add(cmd::kAbout, [this] { CAboutDlg(this).exec(); });
    m_router.add(cmd::kHelpShortcut, [this] {
        CLocalHelpDlg(shell::toQString(kHelpTopicShortcut), m_prompter, this).exec();
    });
    m_router.add(cmd::kHelpMacro, [this] {
        CLocalHelpDlg(shell::toQString(kHelpTopicMacro), m_prompter, this).exec();
    });
}

void CMainFrame::savePicture(const std::string& path)
{
    if (path.empty())
        return;
    if (m_doc.SavePicture(path)) {
        m_recent.add(shell::absolutePath(path));
        updateRecentFileActions();
    }
    m_view->viewport()->update();
}

void CMainFrame::openRecentFile(int index)
{
    if (size_t(index) >= m_recent.paths().size())
        return;
    const std::string path = m_recent.paths()[size_t(index)];
    if (!openDocumentFile(path) && !base::exists(path)) {
        // A file that is gone leaves the list, as it could never open again.
        m_recent.remove(size_t(index));
        updateRecentFileActions();
    }
}

void CMainFrame::toggleBrowser()
{
    if (m_link == nullptr)
        return;
    if (m_link->isOpen()) {
        // A browser that gives no answer leaves the remembered folder alone.
        const std::string folder = m_link->currentFolder();
        if (!folder.empty())
            m_profile.writeString(kBrowserSettingsSection, kBrowserRootKey, folder);
        m_link->quit();
    } else {
        m_link->launch(
            BrowserStartFolder(m_profile.readString(kBrowserSettingsSection, kBrowserRootKey, kBrowserRootDefault)));
    }
}

} // namespace cutter
