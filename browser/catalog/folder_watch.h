#pragma once
// The watch on the folder being shown: one watcher thread per watched folder, woken by
// inotify when items are created, deleted, renamed or finish being written. While the
// program changes the folder itself the watch is suspended and changes are only counted;
// otherwise a burst of changes ends, after a quiet moment, in one call of the notifier.
// The catalog's own files never count as a change.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace browser {

class FolderWatch {
public:
    // Called on the watcher thread once a burst of changes has settled; the windowed
    // program posts its folder-changed message from here.
    using Notifier = std::function<void()>;
    // Short: it only gathers the events of one operation (a copy writes, closes and
    // renames) into one report. Bursts are gathered by the window's own 2-second refresh
    // timer, which every report restarts; a longer wait here would add to it.
    static constexpr std::chrono::milliseconds kDefaultSettle{100};

    explicit FolderWatch(Notifier notifier, std::chrono::milliseconds settle = kDefaultSettle);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Stops the watch on the previous folder and starts one on this folder (not its
    // subfolders); false when the folder cannot be watched (then nothing is watched).
    bool watch(const std::string& folder);
    void stop();
    const std::string& folder() const { return m_folder; }
    bool watching() const { return m_fd >= 0; }

    // Suspends notification and zeroes the count of changes seen while suspended.
    void suspend();
    // Ends the suspension and returns how many changes were seen meanwhile (every change
    // made before the call is counted).
    int resume();

private:
    void run();
    // Reads every queued event; true when one of them is a change that counts.
    bool drainEvents();

    Notifier m_notifier;
    std::chrono::milliseconds m_settle;
    std::string m_folder;
    int m_fd = -1;
    int m_wakeFd = -1;
    std::thread m_thread;
    std::mutex m_mutex; // guards reading the events, the suspension and the count
    bool m_suspended = false;
    int m_suspendedChanges = 0;
};

} // namespace browser
