/*
 * Moves whole blocks over pipe descriptors within a deadline. readFully and writeFully loop:
 * waitReady polls in slices of kSlice so that the stop flag and the deadline are seen, then they
 * read or write what is ready. Errors become PipeIo values, with end of file, a broken pipe and a
 * descriptor that is not open reported as Closed. drainPending empties a descriptor without
 * waiting, and putWord and takeWord fix the little-endian byte order of the words.
 */
#include "link/pipe_io.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <unistd.h>

namespace pipelink {
namespace {

// How often a waiting transfer looks at its stop flag.
constexpr std::chrono::milliseconds kSlice{50};

// Waits until the descriptor is ready for events, the deadline passes or stop is raised.
PipeIo waitReady(int fd, short events, Clock::time_point deadline, bool bounded, const std::atomic<bool>* stop)
{
    for (;;) {
        if (stop != nullptr && stop->load())
            return PipeIo::Abandoned;
        // With a deadline the slice shrinks to the time left, so 30 ms left gives a 30 ms poll
        // instead of 50.
        auto slice = kSlice;
        if (bounded) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left <= std::chrono::milliseconds::zero())
                return PipeIo::TimedOut;
            slice = std::min(slice, left);
        }
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, int(slice.count()));
        if (ready < 0) {
            // A signal interrupted poll; the loop recomputes the time left and polls again.
            if (errno == EINTR)
                continue;
            return PipeIo::Failed;
        }
        // Nothing became ready within the slice, so the loop goes round to check stop and the
        // deadline again.
        if (ready == 0)
            continue;
        if ((entry.revents & POLLNVAL) != 0)
            return PipeIo::Closed;
        // A hang-up with data still buffered is read first; the read then sees the end.
        if ((entry.revents & (events | POLLHUP | POLLERR)) != 0)
            return PipeIo::Done;
    }
}

PipeIo closedOrFailed(int error)
{
    return error == EBADF || error == EPIPE || error == ECONNRESET ? PipeIo::Closed : PipeIo::Failed;
}

} // namespace

PipeIo readFully(int fd, std::span<uint8_t> into, std::chrono::milliseconds timeout, const std::atomic<bool>* stop)
{
    // A zero or negative timeout leaves the read unbounded; the deadline is computed but never
    // looked at.
    const bool bounded = timeout > std::chrono::milliseconds::zero();
    const Clock::time_point deadline = Clock::now() + timeout;
    size_t done = 0;
    while (done < into.size()) {
        const PipeIo ready = waitReady(fd, POLLIN, deadline, bounded, stop);
        if (ready != PipeIo::Done)
            return ready;
        const ssize_t got = ::read(fd, into.data() + done, into.size() - done);
        // A read of 0 means the writer has closed its end with nothing left, so the block can
        // never be completed.
        if (got == 0)
            return PipeIo::Closed;
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return closedOrFailed(errno);
        }
        done += size_t(got);
    }
    return PipeIo::Done;
}

PipeIo writeFully(int fd, std::span<const uint8_t> bytes, std::chrono::milliseconds timeout,
                  const std::atomic<bool>* stop)
{
    // Writes are always bounded: a zero timeout puts the deadline in the past, so waitReady gives
    // TimedOut before any byte is written.
    const Clock::time_point deadline = Clock::now() + timeout;
    size_t done = 0;
    while (done < bytes.size()) {
        const PipeIo ready = waitReady(fd, POLLOUT, deadline, true, stop);
        if (ready != PipeIo::Done)
            return ready;
        // poll() promised room for PIPE_BUF bytes: a piece no larger never blocks.
        const size_t piece = std::min(bytes.size() - done, size_t(PIPE_BUF));
        const ssize_t put = ::write(fd, bytes.data() + done, piece);
        if (put < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return closedOrFailed(errno);
        }
        done += size_t(put);
    }
    return PipeIo::Done;
}

size_t drainPending(int fd)
{
    size_t dropped = 0;
    uint8_t scrap[512];
    for (;;) {
        pollfd entry{fd, POLLIN, 0};
        // A zero timeout makes poll return at once; no data, a hang-up without POLLIN or an error
        // ends the draining.
        if (::poll(&entry, 1, 0) <= 0 || (entry.revents & POLLIN) == 0)
            return dropped;
        const ssize_t got = ::read(fd, scrap, sizeof scrap);
        if (got <= 0)
            return dropped;
        dropped += size_t(got);
    }
}

void putWord(uint8_t* out, int32_t value)
{
    const auto bits = uint32_t(value);
    out[0] = uint8_t(bits);
    out[1] = uint8_t(bits >> 8);
    out[2] = uint8_t(bits >> 16);
    out[3] = uint8_t(bits >> 24);
}

int32_t takeWord(const uint8_t* in)
{
    const uint32_t bits = uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
    return int32_t(bits);
}

} // namespace pipelink
