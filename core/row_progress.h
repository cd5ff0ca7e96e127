#pragma once
// How far a picture's decode has come down the picture, shared between the thread that
// decodes and the threads that already read its top rows.
//
// The decoder fills image rows from the top and publishes how many are complete; a
// reader waits until the rows it needs are in. Every publish and every wait passes the
// same lock, so the bytes of a published row are seen whole by whoever waited for it.
// The waiting readers are woken only when the fewest rows one of them waits for are in,
// not at every row.

#include <condition_variable>
#include <limits>
#include <mutex>

namespace core {

class RowProgress {
public:
    // The first `rows` image rows (counted from the top) are complete. Counts never go
    // back: a smaller count than one already published is ignored.
    void publish(int rows);
    // The decode has ended: every row it was ever going to write is written. `whole` is
    // false when the picture turned out unusable (the load failed).
    void finish(bool whole);

    // Waits until the first `rows` image rows are complete or the decode has ended.
    // False when the decode ended without making a whole picture.
    bool waitForRows(int rows);
    // Waits for the end of the decode; false when it did not make a whole picture.
    bool waitForEnd();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_rows = 0;
    // The fewest rows a waiting reader waits for; no reader waits below this.
    int m_wanted = std::numeric_limits<int>::max();
    bool m_ended = false;
    bool m_whole = false;
};

} // namespace core
