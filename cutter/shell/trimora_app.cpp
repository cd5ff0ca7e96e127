// Start-up and exit of the cutter.
#include "cutter/shell/trimora_app.h"

#include "cutter/dialogs/browser_link.h"
#include "cutter/document/trimora_doc.h"
#include "cutter/shell/main_frame.h"
#include "cutter/shell/single_instance.h"
#include "cutter/shell/splash_dlg.h"
#include "shell_common/qt_profile.h"
#include "shell_common/qt_prompter.h"
#include "shell_common/utf8_text.h"

#include <QApplication>
#include <QFileInfo>

namespace cutter {
namespace {

constexpr std::string_view kSettings = "Settings";

} // namespace

CTrimoraApp::CTrimoraApp(std::vector<std::string> args, AppServices services)
    : m_args(std::move(args)), m_services(services)
{
}

CTrimoraApp::~CTrimoraApp()
{
    // The window goes first: its view writes its settings while the document still lives.
    m_frame.reset();
    m_doc.reset();
}

bool CTrimoraApp::InitInstance()
{
    // The profile is named "Trimora" while the program still bears that name; the
    // name on message boxes changes only afterwards.
    QCoreApplication::setOrganizationName(QString::fromLatin1(kOrganisation));
    QCoreApplication::setApplicationName(QString::fromLatin1(kProfileName));
    if (m_services.profile != nullptr) {
        m_profile = m_services.profile;
    } else {
        m_ownProfile = std::make_unique<shell::QtProfile>(QString::fromLatin1(kOrganisation),
                                                          QString::fromLatin1(kProfileName));
        m_profile = m_ownProfile.get();
    }

    m_commandLine = parseCommandLine(m_args, [](const std::string& path) {
        return QFileInfo(shell::toQString(path)).isFile();
    });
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

    m_doc = std::make_unique<CTrimoraDoc>(*m_prompter, *m_profile, m_writer);
    m_frame = std::make_unique<CMainFrame>(*m_doc, *m_profile, *m_prompter, m_link);
    if (m_ownPrompter)
        m_frame->placeBoxesOf(*m_ownPrompter);

    // The window is placed and shown before the picture opens, so that the first
    // display of the picture fits the window as the user will see it.
    m_frame->activateFrame();
    if (!m_commandLine.picturePath.empty())
        m_frame->openDocumentFile(m_commandLine.picturePath);

    const int autoStart = m_profile->readInt(kSettings, "MIRUNEAUTOSTART", 0);
    const std::string root = m_profile->readString(kSettings, "MIRUNEROOT", "/");
    if (autoStart == 1 && m_link != nullptr)
        m_link->launch(root);
    return true;
}

void CTrimoraApp::ExitInstance()
{
    if (m_profile == nullptr || m_instance == nullptr)
        return;
    const bool linked = m_link != nullptr && m_link->isOpen();
    m_profile->writeInt(kSettings, "MIRUNEAUTOSTART", linked ? 1 : 0);
    if (linked) {
        m_profile->writeString(kSettings, "MIRUNEROOT", m_link->currentFolder());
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
