#include "core/row_progress.h"

#include <algorithm>

namespace core {

void RowProgress::publish(int rows)
{
    {
        const std::lock_guard lock(m_mutex);
        if (rows <= m_rows)
            return;
        m_rows = rows;
        if (rows < m_wanted)
            return;
        // Every waiting reader wakes and waits again, telling its count anew.
        m_wanted = std::numeric_limits<int>::max();
    }
    m_changed.notify_all();
}

void RowProgress::finish(bool whole)
{
    {
        const std::lock_guard lock(m_mutex);
        m_ended = true;
        m_whole = whole;
    }
    m_changed.notify_all();
}

bool RowProgress::waitForRows(int rows)
{
    std::unique_lock lock(m_mutex);
    while (!m_ended && m_rows < rows) {
        m_wanted = std::min(m_wanted, rows);
        m_changed.wait(lock);
    }
    return m_ended ? m_whole : true;
}

bool RowProgress::waitForEnd()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_ended; });
    return m_whole;
}

} // namespace core
