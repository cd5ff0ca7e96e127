#pragma once
// CMiruneApp: the browser's start-up and exit around the window's event loop.

#include "browser/catalog/mirune_doc.h"
#include "browser/shell/catalog_progress_dlg.h"
#include "browser/shell/command_line.h"
#include "browser/shell/console_messages.h"
#include "browser/shell/desktop_icon_source.h"
#include "browser/shell/link_commands.h"
#include "browser/shell/settings_table.h"
#include "browser/view/view_services.h"
#include "core/profile.h"
#include "core/prompter.h"
#include "link/pipe_reader.h"

#include <QObject>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace browser {

class CMainFrame;

inline constexpr const char* kOrganisation = "QM-KESTREL";
inline constexpr const char* kProfileName = "Mirune";
inline constexpr const char* kApplicationName = "Mirune Window";
inline constexpr std::string_view kStartFolderPrompt = "ﾌｫﾙﾀﾞを選択してください";

// What tests put in place of the real profile, message boxes and desktop services; null
// members are made the usual way.
struct MiruneServices {
    core::Profile* profile = nullptr;
    core::Prompter* prompter = nullptr;
    std::optional<ViewServices> view;
    // The folder watch's quiet time before it reports (tests shorten it).
    std::optional<std::chrono::milliseconds> watchSettle;
    // How often a changed catalog is saved while the program runs (tests shorten it).
    std::optional<std::chrono::milliseconds> catalogSaveInterval;
};

class CMiruneApp {
public:
    explicit CMiruneApp(std::vector<std::string> args, MiruneServices services = {});
    ~CMiruneApp();

    // Start-up in order: profile, the program's name, command line, start folder, settings,
    // document and window. False when the program ends at once: no folder chosen, a path
    // that is no folder, or "/mt" once the document was made (then closed as at exit).
    bool InitInstance();
    // The program's exit status when InitInstance ended it: for "/mt" whether every
    // picture was read (command_line.h), otherwise 0.
    int exitCode() const { return m_exitCode; }
    // The settings written at exit (once, and only when they were read).
    void ExitInstance();

    CMainFrame* mainFrame() const { return m_frame.get(); }
    CMiruneDoc* document() const { return m_doc.get(); }
    QtBuildFeedback* feedback() const { return m_feedback.get(); }
    const MiruneCommandLine& commandLine() const { return m_commandLine; }
    const SettingsTable& settings() const { return m_settings; }
    // The link with the cutter; null unless started in link mode on open pipes.
    LinkCommands* linkCommands() const { return m_linkCommands.get(); }
    pipelink::PipeReader* pipeReader() const { return m_pipeReader.get(); }

private:
    void writeSettings();
    std::unique_ptr<CMiruneDoc> makeDocument(BuildFeedback& feedback);
    // "/mt": the catalog made, written as at exit, and the exit status set.
    void makeCatalogOnly(const std::string& folder);
    // "/mt" ends at once on a start folder it cannot use, saying why.
    void endMakeOnly(const std::string& folder, std::string_view why);
    // In link mode, once the window is shown: the pipe reader on the command line's
    // descriptors; without usable ones the program goes on without the link.
    void startLink();

    std::vector<std::string> m_args;
    MiruneServices m_services;
    MiruneCommandLine m_commandLine;
    std::unique_ptr<core::Profile> m_ownProfile;
    std::unique_ptr<core::Prompter> m_ownPrompter;
    core::Profile* m_profile = nullptr;
    core::Prompter* m_prompter = nullptr;
    SettingsTable m_settings;
    // Queued folder-change reports are delivered through this object; it outlives the
    // document, whose watcher thread sends them.
    QObject m_relay;
    DesktopIconSource m_icons;
    std::unique_ptr<QtBuildFeedback> m_feedback;
    std::unique_ptr<ConsoleBuildFeedback> m_consoleFeedback; // "/mt"
    std::unique_ptr<CMiruneDoc> m_doc;
    std::unique_ptr<LinkCommands> m_linkCommands;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<pipelink::PipeReader> m_pipeReader;
    bool m_settingsWritten = false;
    int m_exitCode = 0;
};

} // namespace browser
