#pragma once
// CMainFrame: the cutter's main window. It routes menu items, tool bar buttons and keys
// to the view and the document, shows what they report (title, zoom box, status panes)
// and keeps its place between runs. It does no picture work and asks the user nothing
// itself: questions come from the document and the view through the prompter.
//
// Its parts: main_frame.cpp (window, view, status, placement), main_frame_menus.cpp,
// main_frame_commands.cpp (the handlers) and main_frame_cut_out.cpp; menus, tool bars and
// keys are laid out in menu_layout, tool_bars and accelerators.

#include "core/profile.h"
#include "core/prompter.h"
#include "cutter/document/document_observer.h"
#include "cutter/document/trimora_doc.h"
#include "shell_common/command_router.h"
#include "cutter/shell/file_dialogs.h"
#include "shell_common/persistent_frame.h"
#include "shell_common/recent_files.h"
#include "cutter/shell/tool_bars.h"

#include <QTimer>

#include <memory>
#include <string>

class QMenu;

namespace shell {
class QtPrompter;
}

namespace cutter {

class BrowserLink;
class CTrimoraStatusBar;
class FrameDialogLink;
class FrameEditor;
class CTrimoraView;

class CMainFrame : public shell::CPersistentFrame, public DocumentObserver {
    Q_OBJECT
public:
    // link: the browser link, or null while this build has none (its commands are then
    // disabled).
    CMainFrame(CTrimoraDoc& doc, core::Profile& profile, core::Prompter& prompter, BrowserLink* link,
               QWidget* parent = nullptr);
    ~CMainFrame() override;

    CTrimoraView& view() { return *m_view; }
    CTrimoraDoc& document() { return m_doc; }
    shell::CommandRouter& router() { return m_router; }
    FrameEditor& frameEditor() { return *m_editor; }
    FrameDialogLink& frameDialogs() { return *m_dialogs; }
    const ToolBars& toolBars() const { return m_bars; }
    CTrimoraStatusBar& trimoraStatusBar() { return *m_status; }
    shell::RecentFiles& recentFiles() { return m_recent; }

    // The application's open-document routine: the save questions, then the picture
    // and the view's first display of it. False when nothing was opened. A picture read
    // ahead of the file is taken while it is still the file's.
    bool openDocumentFile(const std::string& path, std::unique_ptr<ReadAheadPicture> ahead = nullptr);

    // The zoom box follows the view: the entry boxIndex (-1 for a free zoom) and text.
    void ShowZoom(int boxIndex, const QString& text);

    // Writes what the window keeps between runs (recent files).
    void writeSettings();

    // The program's prompter shows real boxes: they open over this window, or over the
    // property dialog while that is up.
    void placeBoxesOf(shell::QtPrompter& prompter);

    // ---- DocumentObserver ----
    void releaseDisplay() override;
    void updateAllViews() override;
    void pathNameChanged(std::string_view pathName, std::string_view title) override;
    void statusSizeChanged(std::string_view text) override;
    void resetScrollSizes(int width, int height) override;
    void pictureConverted() override;
    void pictureTrimmed() override;
    bool storeFrameInfoRequested() override;
    std::string chooseSavePath() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void registerFileCommands();
    void registerEditCommands();
    void registerViewCommands();
    void registerToolCommands();
    void buildMenuBar();
    void updateRecentFileActions();
    void updateTitle(std::string_view title);
    void refitAfterResize();
    void redrawFrames();
    void resetDisplay();
    void savePicture(const std::string& path);
    void openRecentFile(int index);
    void runCutOut();
    void runBatch();
    void runConversionTool();
    void toggleBrowser();
    void keepBrowserInStep(bool minimised);

    CTrimoraDoc& m_doc;
    core::Profile& m_profile;
    core::Prompter& m_prompter;
    BrowserLink* m_link;
    shell::CommandRouter m_router;
    FrameInfoDialogs m_frameInfoDialogs;
    shell::RecentFiles m_recent;
    CTrimoraView* m_view = nullptr;
    // Both live as long as the view; the editor asks the dialogs, so it goes first.
    std::unique_ptr<FrameDialogLink> m_dialogs;
    std::unique_ptr<FrameEditor> m_editor;
    CTrimoraStatusBar* m_status = nullptr;
    ToolBars m_bars;
    QMenu* m_fileMenu = nullptr;
    QTimer m_resizeTimer;      // timer 100: refit the zoom 200 ms after the last resize
    QTimer m_idleUpdate;       // keeps the buttons' states current, as idle updates do
    QSize m_lastClientSize;
    bool m_minimised = false;
};

} // namespace cutter
