#pragma once
// The thumbnail workers: decode pictures and make their cells on one or more threads while
// the main thread goes on through the folder. Results are taken back strictly in the order
// the jobs were given, so the image lists grow in entry order whatever the number of
// workers, and a catalog comes out the same for one worker and for many.

#include "browser/catalog/thumbnail_maker.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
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

    // Queues a job; tickets are the caller's (the entry's position), each used once.
    void submit(int ticket, std::string source, bool shortcut);
    // Waits for the job's result and takes it.
    ThumbnailResult take(int ticket);
    int workers() const { return int(m_threads.size()); }

private:
    struct Job {
        int ticket;
        std::string source;
        bool shortcut;
    };
    void run(bool scaledColourJpeg);

    std::mutex m_mutex;
    std::condition_variable m_jobReady;
    std::condition_variable m_resultReady;
    std::deque<Job> m_jobs;
    std::map<int, ThumbnailResult> m_results;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

// The number of decoding workers "all cores" means here.
int AllCoresWorkers();

} // namespace browser
