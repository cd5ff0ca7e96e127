// Start-up and exit of the browser.
#include "browser/shell/mirune_app.h"

#include "base/file_kind.h"
#include "browser/shell/main_frame.h"
#include "browser/view/mirune_view.h"
#include "desktop/program_icon.h"
#include "link/link_start.h"
#include "shell_common/absolute_path.h"
#include "shell_common/qt_profile.h"
#include "shell_common/qt_prompter.h"

#include <QApplication>

#include <csignal>

namespace browser {
namespace {

// Platforms on which no window is ever seen: the program runs there from scripts and tests.
bool platformHasNoScreen()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

} // namespace

CMiruneApp::CMiruneApp(std::vector<std::string> args, MiruneServices services)
    : m_args(std::move(args)), m_services(std::move(services))
{
}

CMiruneApp::~CMiruneApp()
{
    // The pipe reader stops before the window it hands commands to goes.
    m_pipeReader.reset();
    // The window goes first (its view holds the document's entries), then the document
    // with its watcher thread, then the relay its reports went through.
    m_frame.reset();
    m_doc.reset();
}

bool CMiruneApp::InitInstance()
{
    // Every window of the program, its message boxes and choosers included, bears its icon.
    QApplication::setWindowIcon(shell::programIcon(shell::kMiruneIcon));
    QCoreApplication::setOrganizationName(QString::fromLatin1(kOrganisation));
    QCoreApplication::setApplicationName(QString::fromLatin1(kProfileName));
    if (m_services.profile != nullptr) {
        m_profile = m_services.profile;
    } else {
        m_ownProfile = std::make_unique<shell::QtProfile>(QString::fromLatin1(kOrganisation),
                                                          QString::fromLatin1(kProfileName));
        m_profile = m_ownProfile.get();
    }

    // From here on the program's name is the caption of its message boxes.
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationName));
    if (m_services.prompter != nullptr) {
        m_prompter = m_services.prompter;
    } else if (platformHasNoScreen()) {
        // A message box there could never be answered and would hold the program for good.
        m_ownPrompter = std::make_unique<ConsolePrompter>();
        m_prompter = m_ownPrompter.get();
    } else {
        m_ownPrompter = std::make_unique<shell::QtPrompter>(QString::fromLatin1(kApplicationName));
        m_prompter = m_ownPrompter.get();
    }

    m_commandLine = parseMiruneCommandLine(m_args);
    std::string folder = m_commandLine.folder;
    if (folder.empty()) {
        if (m_commandLine.linkMode)
            folder = shell::currentFolder();
        else
            folder = m_prompter->chooseFolder(kStartFolderPrompt, shell::currentFolder());
        if (folder.empty()) {
            endMakeOnly({}, "no folder given");
            return false;
        }
    }
    if (!base::isFolder(folder)) {
        endMakeOnly(folder, "not a folder");
        return false;
    }
    folder = shell::absolutePath(folder);
    // Link mode is for the cutter alone: without its token the program ends unseen.
    if (m_commandLine.linkMode && !pipelink::IsLinkToken(m_commandLine.token))
        return false;

    m_settings.read(*m_profile);

    if (m_commandLine.makeOnly) {
        makeCatalogOnly(folder);
        return false;
    }

    m_feedback = std::make_unique<QtBuildFeedback>(*m_prompter);
    m_doc = makeDocument(*m_feedback);
    m_frame = std::make_unique<CMainFrame>(*m_doc, m_settings, *m_profile, *m_prompter, *m_feedback,
                                           m_services.view ? *m_services.view : ViewServices::desktop());
    if (auto* qtPrompter = dynamic_cast<shell::QtPrompter*>(m_prompter))
        qtPrompter->setParentWidget(m_frame.get());
    if (m_services.catalogSaveInterval)
        m_frame->setCatalogSaveInterval(*m_services.catalogSaveInterval);
    m_frame->activateFrame();
    m_doc->OpenFolder(folder);
    m_frame->initialUpdate();
    startLink();
    return true;
}

std::unique_ptr<CMiruneDoc> CMiruneApp::makeDocument(BuildFeedback& feedback)
{
    MiruneDocOptions options;
    options.suppressProgress = m_commandLine.noProgress;
    if (m_services.watchSettle)
        options.watchSettle = *m_services.watchSettle;
    auto doc = std::make_unique<CMiruneDoc>(
        feedback, m_icons,
        [this] {
            QMetaObject::invokeMethod(
                &m_relay, [this] { if (m_frame) m_frame->folderChanged(); }, Qt::QueuedConnection);
        },
        options);
    doc->setSaveCatalog(m_settings.getInt(kEditMode, "SAVE_MIRUNE", 0) == 1);
    return doc;
}

void CMiruneApp::makeCatalogOnly(const std::string& folder)
{
    // The catalog is made as the document is, and the document closed as at exit. Nobody
    // is there to answer a message box: every message is a line on standard error.
    m_consoleFeedback = std::make_unique<ConsoleBuildFeedback>();
    m_doc = makeDocument(*m_consoleFeedback);
    const bool listed = m_doc->OpenFolder(folder) != 0;
    m_doc->SaveModified();
    writeSettings();
    if (!listed)
        m_exitCode = kExitNoCatalog;
    else
        m_exitCode = m_consoleFeedback->picturesNotRead() > 0 ? kExitPictureNotRead : kExitAllRead;
}

void CMiruneApp::endMakeOnly(const std::string& folder, std::string_view why)
{
    // The window's start ends without a word on these; a script is told.
    if (!m_commandLine.makeOnly)
        return;
    writeMessageLine(stderr, folder, why);
    m_exitCode = kExitNoCatalog;
}

void CMiruneApp::startLink()
{
    if (!m_commandLine.linkMode)
        return;
    const auto descriptors = pipelink::AdoptLinkDescriptors(m_commandLine.readHandle, m_commandLine.writeHandle);
    if (!descriptors)
        return;
    // An answer to a cutter that has given the link up must fail as a write, not end the
    // program with the signal of a broken pipe.
    std::signal(SIGPIPE, SIG_IGN);
    m_linkCommands = std::make_unique<LinkCommands>(*m_frame, *m_doc);
    m_pipeReader = std::make_unique<pipelink::PipeReader>(
        descriptors->readFd, descriptors->writeFd, *m_linkCommands,
        [commands = m_linkCommands.get()](std::function<void()> work) { commands->queue(std::move(work)); });
    m_pipeReader->start();
}

void CMiruneApp::writeSettings()
{
    if (m_settingsWritten)
        return;
    m_settingsWritten = true;
    if (m_doc)
        m_settings.setInt(kEditMode, "SAVE_MIRUNE", m_doc->saveCatalog() ? 1 : 0);
    if (m_frame) {
        m_frame->storeSettings(m_settings);
        m_frame->writeRecentFolders();
        m_frame->savePlacement();
    }
    m_settings.write(*m_profile);
    if (auto* qtProfile = dynamic_cast<shell::QtProfile*>(m_profile))
        qtProfile->sync();
}

void CMiruneApp::ExitInstance()
{
    m_pipeReader.reset();
    if (m_doc)
        m_doc->SaveModified();
    writeSettings();
}

} // namespace browser
