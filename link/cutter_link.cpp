#include "link/cutter_link.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace pipelink {
namespace {

// The launcher looks at its stop flag this often while its child runs.
constexpr int kWatchStepMs = 100;
constexpr int kWatchPollStepMs = 50;

int openProcessDescriptor(pid_t pid)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

} // namespace

// One started child and the launcher thread that waits for it.
struct CutterLink::Launch {
    pid_t pid = 0;
    std::atomic<bool> ended{false};
    std::atomic<bool> stop{false};
    std::thread thread;
};

CutterLink::CutterLink(std::string program, EndedPoster postEnded, Teller tell, LinkTimeouts timeouts)
    : m_program(std::move(program)), m_postEnded(std::move(postEnded)), m_tell(std::move(tell)),
      m_timeouts(timeouts)
{
}

CutterLink::~CutterLink()
{
    for (auto& launch : m_launches) {
        launch->stop = true;
        if (launch->thread.joinable())
            launch->thread.join();
    }
    closePipes();
}

bool CutterLink::makePipes()
{
    int a[2];
    int b[2];
    if (::pipe2(a, O_CLOEXEC) != 0)
        return false;
    if (::pipe2(b, O_CLOEXEC) != 0) {
        ::close(a[0]);
        ::close(a[1]);
        return false;
    }
    m_fromBrowser = a[0];
    m_browserWrites = a[1];
    m_browserReads = b[0];
    m_toBrowser = b[1];
    m_pipesMade = true;
    return true;
}

void CutterLink::closePipes()
{
    for (int* fd : {&m_fromBrowser, &m_browserWrites, &m_browserReads, &m_toBrowser}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    m_pipesMade = false;
}

pid_t CutterLink::spawnBrowser(std::string_view folder)
{
    if (m_program.empty())
        return -1;
    // An argument vector, no shell: the folder reaches the browser as one argument
    // whatever it holds, a trailing separator included.
    std::vector<std::string> args{m_program, std::string(folder), "/pt", std::to_string(m_browserReads),
                                  std::to_string(m_browserWrites), std::string(kLinkToken)};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    // Duplicating a descriptor onto itself clears close-on-exec for this child alone.
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    pid_t pid = -1;
    if (posix_spawn_file_actions_adddup2(&actions, m_browserReads, m_browserReads) != 0 ||
        posix_spawn_file_actions_adddup2(&actions, m_browserWrites, m_browserWrites) != 0 ||
        posix_spawn(&pid, m_program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void CutterLink::LaunchBrowser(std::string_view folder)
{
    if (m_active)
        return;
    if (!m_pipesMade && !makePipes())
        return;
    reapFinishedLaunches();

    const pid_t pid = spawnBrowser(folder);
    if (pid <= 0) {
        if (m_tell)
            m_tell(kBrowserNotStarted);
        return;
    }
    auto launch = std::make_unique<Launch>();
    launch->pid = pid;
    Launch& watched = *launch;
    launch->thread = std::thread([&watched, post = m_postEnded] { BrowserLauncher(watched, post); });
    m_launches.push_back(std::move(launch));
    m_pid = pid;
    m_active = true;
    m_answeredOnce = false;
    SendBrowserCommand(LINK_RESTORE);
}

void CutterLink::BrowserLauncher(Launch& launch, const EndedPoster& postEnded)
{
    const int process = openProcessDescriptor(launch.pid);
    for (;;) {
        if (launch.stop)
            break;
        if (process >= 0) {
            pollfd entry{process, POLLIN, 0};
            if (::poll(&entry, 1, kWatchStepMs) == 0)
                continue;
        }
        int status = 0;
        const pid_t done = ::waitpid(launch.pid, &status, WNOHANG);
        if (done == launch.pid || (done < 0 && errno == ECHILD)) {
            launch.ended = true;
            break;
        }
        if (process < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(kWatchPollStepMs));
    }
    if (process >= 0)
        ::close(process);
    if (launch.ended && postEnded)
        postEnded(launch.pid);
}

void CutterLink::reapFinishedLaunches()
{
    std::erase_if(m_launches, [](const std::unique_ptr<Launch>& launch) {
        if (!launch->ended)
            return false;
        launch->thread.join();
        return true;
    });
}

int32_t CutterLink::SendBrowserCommand(int32_t code, std::span<uint8_t> buffer)
{
    if (!m_active)
        return kLinkFailed;
    const size_t needed = std::max(requestPayloadBytes(code), replyPayloadBytes(code));
    if (buffer.size() < needed)
        return kLinkFailed;

    const Launch* current = nullptr;
    for (const auto& launch : m_launches)
        if (launch->pid == m_pid)
            current = launch.get();
    const std::atomic<bool>* gone = current != nullptr ? &current->ended : nullptr;
    if (gone != nullptr && gone->load()) {
        endLink();
        return kLinkFailed;
    }

    const bool slow = code == LINK_SETFOLDER || !m_answeredOnce;
    const std::optional<int32_t> result = exchangeCommand(
        m_toBrowser, m_fromBrowser, code, buffer, m_timeouts, slow ? m_timeouts.folderWork : m_timeouts.reply, gone);
    if (!result) {
        endLink();
        return kLinkFailed;
    }
    m_answeredOnce = true;
    if (code == LINK_QUIT) {
        m_active = false;
        m_pid = 0;
    }
    return *result;
}

void CutterLink::endLink()
{
    // The pipes may hold half a command or a late answer: they are given up, and the next
    // start makes new ones. A browser still running sees its command pipe end.
    m_active = false;
    m_pid = 0;
    closePipes();
}

void CutterLink::OnBrowserEnded(pid_t pid)
{
    if (pid != m_pid)
        return;
    m_active = false;
    m_pid = 0;
}

} // namespace pipelink
