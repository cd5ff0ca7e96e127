/*
 * Runs one inotify reader thread per watched folder. watch opens the inotify and eventfd
 * descriptors and starts run; stop wakes the thread through the eventfd and joins it before
 * closing both. drainEvents empties the inotify queue under m_mutex, which both the thread and
 * resume take, so only one of them reads at a time and the suspension flag and count change
 * together. Counted events either add to the suspended count or move the notifier's due time
 * forward.
 */
#include "browser/catalog/folder_watch.h"

#include "browser/catalog/list_folder.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace browser {

namespace {

constexpr uint32_t kWatchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE |
                                    IN_DELETE_SELF | IN_MOVE_SELF;
// With nothing pending the thread still wakes now and then, as it always has.
constexpr int kIdleSliceMs = 30000;

} // namespace

FolderWatch::FolderWatch(Notifier notifier, std::chrono::milliseconds settle)
    : m_notifier(std::move(notifier)), m_settle(settle)
{
}

FolderWatch::~FolderWatch() { stop(); }

bool FolderWatch::watch(const std::string& folder)
{
    // The folder is recorded even when the watch then fails, so folder() names it while watching()
    // is false.
    stop();
    m_folder = folder;
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return false;
    // IN_ONLYDIR makes a path that is not a folder fail here.
    if (inotify_add_watch(fd, folder.c_str(), kWatchedEvents | IN_ONLYDIR) < 0) {
        close(fd);
        return false;
    }
    const int wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake < 0) {
        close(fd);
        return false;
    }
    m_fd = fd;
    m_wakeFd = wake;
    // The thread starts last, after both descriptors are stored, since run reads them.
    m_thread = std::thread([this] { run(); });
    return true;
}

void FolderWatch::stop()
{
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        // Any value written makes the eventfd readable, which ends the thread's poll.
        [[maybe_unused]] const ssize_t n = write(m_wakeFd, &one, sizeof one);
        m_thread.join();
    }
    if (m_fd >= 0)
        close(m_fd);
    if (m_wakeFd >= 0)
        close(m_wakeFd);
    m_fd = m_wakeFd = -1;
}

void FolderWatch::suspend()
{
    std::lock_guard lock(m_mutex);
    m_suspended = true;
    m_suspendedChanges = 0;
}

int FolderWatch::resume()
{
    std::lock_guard lock(m_mutex);
    // Changes made before this call are already queued: count them now rather than let the
    // thread find them after the suspension ended.
    if (m_fd >= 0 && m_suspended && drainEvents())
        ++m_suspendedChanges;
    m_suspended = false;
    const int count = m_suspendedChanges;
    m_suspendedChanges = 0;
    return count;
}

bool FolderWatch::drainEvents()
{
    alignas(inotify_event) char buffer[4096];
    bool counted = false;
    for (;;) {
        const ssize_t got = read(m_fd, buffer, sizeof buffer);
        if (got <= 0)
            return counted;
        // Each record is a fixed header followed by len name bytes, so the next record starts
        // sizeof(inotify_event) + len bytes further on.
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= got;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            // Events on the folder itself carry no name, and they count as changes.
            const std::string_view name = e->len ? std::string_view(e->name, strnlen(e->name, e->len)) : "";
            // IN_IGNORED follows the removal of the watch and is not a change.
            if (!(e->mask & IN_IGNORED) && !IsCatalogFileName(name))
                counted = true;
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
    }
}

void FolderWatch::run()
{
    using Clock = std::chrono::steady_clock;
    bool pending = false;
    Clock::time_point due;
    for (;;) {
        int timeout = kIdleSliceMs;
        if (pending) {
            // While a notice is pending, the wait ends at its due time; a due time already past
            // gives a zero timeout, so poll returns at once.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count();
            timeout = left > 0 ? int(left) : 0;
        }
        pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {m_fd, POLLIN, 0}};
        const int ready = poll(fds, 2, timeout);
        // An interrupted poll just loops; any other error ends the thread.
        if (ready < 0 && errno != EINTR)
            return;
        if (fds[0].revents)
            return;
        if (ready > 0 && fds[1].revents) {
            std::lock_guard lock(m_mutex);
            if (drainEvents()) {
                if (m_suspended) {
                    ++m_suspendedChanges;
                } else {
                    pending = true;
                    // Every counted batch moves the due time forward. With a 100 ms settle,
                    // changes at 0 ms and 60 ms give one notice at about 160 ms.
                    due = Clock::now() + m_settle;
                }
            }
        }
        // This is checked after every wake, timeouts included, and the notifier runs on this
        // thread with the mutex released.
        if (pending && Clock::now() >= due) {
            pending = false;
            if (m_notifier)
                m_notifier();
        }
    }
}

} // namespace browser
