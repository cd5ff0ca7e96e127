#pragma once
// CTrimoraApp: the cutter's start-up and exit around the window's event loop.

#include "core/profile.h"
#include "core/prompter.h"
#include "cutter/cutout/document_picture_writer.h"
#include "cutter/shell/command_line.h"

#include <QObject>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace shell {
class QtProfile;
class QtPrompter;
} // namespace shell

namespace cutter {

class BrowserPipeLink;
class CMainFrame;
class CTrimoraDoc;
class SingleInstance;

inline constexpr const char* kOrganisation = "QM-KESTREL";
inline constexpr const char* kProfileName = "Trimora";
inline constexpr const char* kApplicationName = "Trimorex";

// What tests put in place of the real profile and message boxes; null members are made
// the usual way (QSettings, message boxes captioned "Trimorex"). What is put in place is
// used as it is: it is not synced at exit, nor told which windows its boxes belong to.
struct AppServices {
    core::Profile* profile = nullptr;
    core::Prompter* prompter = nullptr;
};

class CTrimoraApp {
public:
    // args: the command-line arguments after the program name.
    explicit CTrimoraApp(std::vector<std::string> args, AppServices services = {});
    ~CTrimoraApp();

    // Start-up in order: profile, splash, the program's name, single instance, document
    // and window, the command line's picture, showing the window. False when the program
    // must end at once (another copy runs).
    bool InitInstance();
    // The settings written at exit.
    void ExitInstance();
    // Where the browser's program is looked for first (before InitInstance); by default
    // the folder of the running program.
    void setProgramFolder(std::string folder) { m_programFolder = std::move(folder); }

    CMainFrame* mainFrame() const { return m_frame.get(); }
    BrowserPipeLink& browserLink() const { return *m_link; }
    CTrimoraDoc* document() const { return m_doc.get(); }
    const CommandLine& commandLine() const { return m_commandLine; }
    // True when the splash was shown during start-up.
    bool splashShown() const { return m_splashShown; }

private:
    void showSplash();
    void makeBrowserLink();

    std::vector<std::string> m_args;
    AppServices m_services;
    std::string m_programFolder;
    CommandLine m_commandLine;
    std::unique_ptr<shell::QtProfile> m_ownProfile;
    std::unique_ptr<shell::QtPrompter> m_ownPrompter;
    core::Profile* m_profile = nullptr;
    core::Prompter* m_prompter = nullptr;
    std::unique_ptr<SingleInstance> m_instance;
    DocumentPictureWriter m_writer;
    std::unique_ptr<CTrimoraDoc> m_doc;
    // The browser's ends are posted through this object from the launcher threads; it
    // outlives the link, whose destruction waits for those threads.
    QObject m_linkRelay;
    std::unique_ptr<BrowserPipeLink> m_link;
    std::unique_ptr<CMainFrame> m_frame;
    bool m_splashShown = false;
};

} // namespace cutter
