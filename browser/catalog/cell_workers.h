#pragma once
// The thumbnail workers: decode pictures and make their cells on one or more threads while
// the main thread goes on through the folder. Results are taken back strictly in the order
// the jobs were given, so the image lists grow in entry order whatever the number of
// workers, and a catalog comes out the same for one worker and for many.
//
// The workers live as long as the document: a build that is cancelled gives its jobs up
// at once instead of waiting for a large picture still being decoded, whose result is
// then thrown away when it comes.

#include "browser/catalog/thumbnail_maker.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace browser {

class CellWorkers {
public:
    CellWorkers(int workers, bool scaledColourJpeg);
    // Waits for the jobs being worked on; jobs not started are dropped.
    ~CellWorkers();
    CellWorkers(const CellWorkers&) = delete;
    CellWorkers& operator=(const CellWorkers&) = delete;

    // Queues a job; tickets are the caller's (the entry's position), each used once until
    // the jobs are given up.
    void submit(int ticket, std::string source, bool shortcut);
    // The job's result, waiting for it at most that long; nothing while it is not done.
    std::optional<ThumbnailResult> take(int ticket, std::chrono::milliseconds wait);
    // Drops the queued jobs and every result not taken; jobs being worked on finish on
    // their own and their results are dropped. Tickets may be used again afterwards.
    void giveUp();
    int workers() const { return int(m_threads.size()); }

private:
    struct Job {
        int ticket;
        std::string source;
        bool shortcut;
        uint64_t round; // the jobs given up since are not wanted any more
    };
    void run(bool scaledColourJpeg);

    std::mutex m_mutex;
    std::condition_variable m_jobReady;
    std::condition_variable m_resultReady;
    std::deque<Job> m_jobs;
    std::map<int, ThumbnailResult> m_results;
    uint64_t m_round = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

// The number of decoding workers "all cores" means here.
int AllCoresWorkers();

} // namespace browser
