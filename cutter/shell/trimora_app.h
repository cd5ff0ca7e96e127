#pragma once
// CTrimoraApp: the cutter's start-up and exit around the window's event loop.

#include "core/profile.h"
#include "core/prompter.h"
#include "cutter/cutout/document_picture_writer.h"
#include "cutter/shell/command_line.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace shell {
class QtProfile;
class QtPrompter;
} // namespace shell

namespace cutter {

class BrowserLink;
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

    CMainFrame* mainFrame() const { return m_frame.get(); }
    CTrimoraDoc* document() const { return m_doc.get(); }
    const CommandLine& commandLine() const { return m_commandLine; }
    // True when the splash was shown during start-up.
    bool splashShown() const { return m_splashShown; }

private:
    void showSplash();

    std::vector<std::string> m_args;
    AppServices m_services;
    CommandLine m_commandLine;
    std::unique_ptr<shell::QtProfile> m_ownProfile;
    std::unique_ptr<shell::QtPrompter> m_ownPrompter;
    core::Profile* m_profile = nullptr;
    core::Prompter* m_prompter = nullptr;
    std::unique_ptr<SingleInstance> m_instance;
    DocumentPictureWriter m_writer;
    std::unique_ptr<CTrimoraDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    BrowserLink* m_link = nullptr;
    bool m_splashShown = false;
};

} // namespace cutter
