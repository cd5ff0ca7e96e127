/*
 * Runs a fixed set of threads that turn queued sources into thumbnail results, all guarded by one
 * mutex. submit appends a Job tagged with the current round and wakes one thread. Each thread
 * makes the thumbnail outside the lock and files it in m_results under its ticket, where take
 * waits for it. giveUp empties the queue and the results and advances the round, so results that
 * finish later for older jobs are dropped.
 */
#include "browser/catalog/cell_workers.h"

namespace browser {

CellWorkers::CellWorkers(int workers, bool scaledColourJpeg)
{
    // A count below one still starts one thread.
    const int count = workers < 1 ? 1 : workers;
    for (int i = 0; i < count; ++i)
        m_threads.emplace_back([this, scaledColourJpeg] { run(scaledColourJpeg); });
}

CellWorkers::~CellWorkers()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_jobReady.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

void CellWorkers::submit(int ticket, std::string source, bool shortcut)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(Job{ticket, std::move(source), shortcut, m_round});
    }
    m_jobReady.notify_one();
}

std::optional<ThumbnailResult> CellWorkers::take(int ticket, std::chrono::milliseconds wait)
{
    std::unique_lock lock(m_mutex);
    if (!m_resultReady.wait_for(lock, wait, [&] { return m_results.count(ticket) != 0; }))
        return std::nullopt;
    ThumbnailResult result = std::move(m_results[ticket]);
    m_results.erase(ticket);
    return result;
}

void CellWorkers::giveUp()
{
    std::lock_guard lock(m_mutex);
    m_jobs.clear();
    m_results.clear();
    ++m_round;
}

void CellWorkers::run(bool scaledColourJpeg)
{
    ThumbnailMaker maker(scaledColourJpeg);
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_jobReady.wait(lock, [&] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        ThumbnailResult result = maker.make(job.source, job.shortcut);
        {
            std::lock_guard lock(m_mutex);
            // The result of a job given up meanwhile is dropped.
            if (job.round != m_round)
                continue;
            m_results.emplace(job.ticket, std::move(result));
        }
        m_resultReady.notify_all();
    }
}

int AllCoresWorkers()
{
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : int(n);
}

} // namespace browser
