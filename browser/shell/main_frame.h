#pragma once
// CMainFrame: the browser's main window. It routes menu items, tool bar buttons and keys
// to the view and the document, runs the timers (refill after resizing, refresh after
// folder changes, the periodic catalog save), keeps the window on top when asked and
// keeps the recent folders.

#include "browser/catalog/mirune_doc.h"
#include "browser/shell/catalog_progress_dlg.h"
#include "browser/shell/settings_table.h"
#include "browser/view/view_services.h"
#include "core/profile.h"
#include "core/prompter.h"
#include "shell_common/command_router.h"
#include "shell_common/persistent_frame.h"
#include "shell_common/recent_files.h"

#include <QPrinter>
#include <QTimer>

#include <chrono>

#include <memory>
#include <string>

class QLabel;
class QMenu;
class QToolBar;

namespace browser {

class CMiruneView;

inline constexpr int kRefillDelayMs = 100;     // timer 103
inline constexpr int kRefreshDelayMs = 2000;   // timer 104
inline constexpr int kCatalogSaveMs = 60000;   // timer 105

class CMainFrame : public shell::CPersistentFrame {
    Q_OBJECT
public:
    CMainFrame(CMiruneDoc& doc, SettingsTable& settings, core::Profile& profile, core::Prompter& prompter,
               QtBuildFeedback& feedback, ViewServices services, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CMiruneView& view() { return *m_view; }
    shell::CommandRouter& router() { return m_router; }
    shell::RecentFiles& recentFolders() { return m_recent; }
    QToolBar* toolBar() const { return m_toolBar; }
    QPrinter& printer() { return m_printer; }

    // The first fill of the view once the document holds the start folder.
    void initialUpdate();
    // "常に手前に表示".
    bool topMost() const { return m_topMost; }
    void setTopMost(bool on);
    // The watch saw the folder change: the refresh runs once things are quiet.
    void folderChanged();
    // A folder chosen by the user (chooser, recent list, a folder dropped on the window).
    void openFolder(const std::string& folder);
    // Restarts the periodic catalog save with another interval.
    void setCatalogSaveInterval(std::chrono::milliseconds interval);
    // Prints the selected items, or all when none is selected, on the kept printer.
    int printThumbnails();

    // Copies the frame's settings into the table; writes the recent folders.
    void storeSettings(SettingsTable& settings) const;
    void writeRecentFolders();

    // How often the timers have run their work (the refill after resizing, the refresh).
    int refills() const { return m_refills; }
    int refreshes() const { return m_refreshes; }
    QString statusMessage() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QAction* addCommand(int id, const char* text, QKeySequence key, shell::CommandRouter::Handler handler,
                        shell::CommandRouter::Rule enabled = {}, shell::CommandRouter::Rule checked = {});
    void registerCommands();
    void registerViewCommands();
    void buildMenuBar();
    void buildToolBar();
    void buildStatusBar();
    void updateRecentMenu();
    void chooseFolder();
    void chooseCustomPattern();
    void showPrintDialog();
    void showPrinterSetup();
    void showAbout();
    void popUpContextMenu(const QPoint& globalPos);
    // A build started or ended: commands follow, and a close asked for meanwhile is done.
    void buildingChanged(bool building);

    CMiruneDoc& m_doc;
    core::Profile& m_profile;
    core::Prompter& m_prompter;
    QtBuildFeedback& m_feedback;
    shell::CommandRouter m_router;
    shell::RecentFiles m_recent;
    CMiruneView* m_view = nullptr;
    QToolBar* m_toolBar = nullptr;
    QMenu* m_recentMenu = nullptr;
    QLabel* m_message = nullptr;
    QPrinter m_printer;
    QTimer m_refillTimer;
    QTimer m_refreshTimer;
    QTimer m_saveTimer;
    QSize m_lastClientSize;
    bool m_topMost = false;
    bool m_closeAfterBuild = false;
    int m_refills = 0;
    int m_refreshes = 0;
};

} // namespace browser
