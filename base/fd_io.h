#pragma once
// Whole reads and writes on a file descriptor: read(2) and write(2) may move fewer bytes
// than asked and may be interrupted, so both loop until done. Shared by every library
// (the PSD reader included), so this folder depends on nothing.

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include <unistd.h>

namespace base {

namespace detail {

// Calls read(destination, count, done) until n bytes came, the end or an error.
template <typename Read>
size_t readRepeatedly(uint8_t* destination, size_t n, Read read)
{
    size_t done = 0;
    while (done < n) {
        const ssize_t got = read(destination + done, n - done, done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += size_t(got);
    }
    return done;
}

} // namespace detail

// Reads until n bytes or the end of the file; fewer only at the end or on an error.
inline size_t readFully(int fd, uint8_t* destination, size_t n)
{
    return detail::readRepeatedly(destination, n, [fd](uint8_t* to, size_t count, size_t) { return ::read(fd, to, count); });
}

// Reads n bytes at a position without moving the file offset; fewer only at the end or
// on an error.
inline size_t readFullyAt(int fd, uint64_t position, uint8_t* destination, size_t n)
{
    return detail::readRepeatedly(destination, n, [fd, position](uint8_t* to, size_t count, size_t done) {
        return ::pread(fd, to, count, off_t(position + done));
    });
}

// Writes all n bytes; false when the system refused any of them.
inline bool writeAll(int fd, const uint8_t* source, size_t n)
{
    size_t done = 0;
    while (done < n) {
        const ssize_t written = ::write(fd, source + done, n - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += size_t(written);
    }
    return true;
}

} // namespace base
