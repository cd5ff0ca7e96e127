// Start-up and exit of the cutter.
#include "cutter/shell/trimora_app.h"

#include "base/file_kind.h"
#include "cutter/dialogs/browser_link.h"
#include "cutter/dialogs/browser_start_folder.h"
#include "cutter/document/trimora_doc.h"
#include "cutter/shell/browser_pipe_link.h"
#include "cutter/shell/main_frame.h"
#include "cutter/shell/single_instance.h"
#include "cutter/shell/splash_dlg.h"
#include "desktop/program_icon.h"
#include "shell_common/qt_profile.h"
#include "shell_common/qt_prompter.h"
#include "link/browser_program.h"

#include <QApplication>

#include <cstdlib>

namespace cutter {
CTrimoraApp::CTrimoraApp(std::vector<std::string> args, AppServices services)
    : m_args(std::move(args)), m_services(services)
{
}

CTrimoraApp::~CTrimoraApp()
{
    // The window goes first: its view writes its settings while the document still lives.
    m_frame.reset();
    m_doc.reset();
    m_link.reset();
}

bool CTrimoraApp::InitInstance()
{
    // The profile is named "Trimora" while the program still bears that name; the
    // name on message boxes changes only afterwards.
    // Every window of the program, its message boxes and choosers included, bears its icon.
    QApplication::setWindowIcon(shell::programIcon(shell::kTrimoraIcon));
    QCoreApplication::setOrganizationName(QString::fromLatin1(kOrganisation));
    QCoreApplication::setApplicationName(QString::fromLatin1(kProfileName));
    if (m_services.profile != nullptr) {
        m_profile = m_services.profile;
    } else {
        m_ownProfile = std::make_unique<shell::QtProfile>(QString::fromLatin1(kOrganisation),
                                                          QString::fromLatin1(kProfileName));
        m_profile = m_ownProfile.get();
    }

    m_commandLine = parseCommandLine(m_args, base::isFile);
    if (!m_commandLine.noSplash)
        showSplash();

    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationName));
    if (m_services.prompter != nullptr) {
        m_prompter = m_services.prompter;
    } else {
        m_ownPrompter = std::make_unique<shell::QtPrompter>(QString::fromLatin1(kApplicationName));
        m_prompter = m_ownPrompter.get();
    }

    m_instance = std::make_unique<SingleInstance>(QString::fromLatin1(kApplicationName));
    if (!m_instance->acquire()) {
        m_instance.reset();
        m_prompter->tell(secondInstanceMessage(QString::fromLatin1(kApplicationName)));
        return false;
    }

    makeBrowserLink();
    m_doc = std::make_unique<CTrimoraDoc>(*m_prompter, *m_profile, m_writer);
    m_frame = std::make_unique<CMainFrame>(*m_doc, *m_profile, *m_prompter, m_link.get());
    if (m_ownPrompter)
        m_frame->placeBoxesOf(*m_ownPrompter);

    // The window is placed and shown before the picture opens, so that the first
    // display of the picture fits the window as the user will see it.
    m_frame->activateFrame();
    if (!m_commandLine.picturePath.empty())
        m_frame->openDocumentFile(m_commandLine.picturePath);

    if (m_profile->readInt(kBrowserSettingsSection, kBrowserAutoStartKey, 0) == 1) {
        m_link->launch(
            BrowserStartFolder(m_profile->readString(kBrowserSettingsSection, kBrowserRootKey, kBrowserRootDefault)));
        m_frame->router().refresh();
    }
    return true;
}

void CTrimoraApp::makeBrowserLink()
{
    const std::string folder =
        m_programFolder.empty() ? pipelink::RunningProgramFolder() : m_programFolder;
    const char* searchPath = std::getenv("PATH");
    m_link = std::make_unique<BrowserPipeLink>(
        pipelink::FindBrowserProgram(folder, searchPath != nullptr ? searchPath : ""),
        [this](pid_t pid) {
            // From the launcher thread: the end is handled on the window's thread.
            QMetaObject::invokeMethod(&m_linkRelay, [this, pid] {
                if (m_link)
                    m_link->browserEnded(pid);
                if (m_frame)
                    m_frame->router().refresh();
            }, Qt::QueuedConnection);
        },
        [this](std::string_view text) { m_prompter->tell(text); });
}

void CTrimoraApp::ExitInstance()
{
    if (m_profile == nullptr || m_instance == nullptr)
        return;
    const bool linked = m_link->isOpen();
    m_profile->writeInt(kBrowserSettingsSection, kBrowserAutoStartKey, linked ? 1 : 0);
    if (linked) {
        // A browser that gives no answer leaves the remembered folder alone.
        const std::string folder = m_link->currentFolder();
        if (!folder.empty())
            m_profile->writeString(kBrowserSettingsSection, kBrowserRootKey, folder);
        m_link->quit();
    }
    if (m_frame) {
        m_frame->savePlacement();
        m_frame->writeSettings();
    }
    if (m_ownProfile)
        m_ownProfile->sync();
}

void CTrimoraApp::showSplash()
{
    CSplashDlg splash;
    m_splashShown = true;
    splash.exec();
}

} // namespace cutter
