#pragma once
// Time stamps as the system keeps them: a FILETIME, 100-nanosecond units since
// 1601-01-01 UTC, stored as two 32-bit words, low word first.

#include <sys/stat.h>

#include <cstdint>

namespace core {

struct FileTime {
    uint32_t low = 0;
    uint32_t high = 0;

    uint64_t value() const { return (uint64_t(high) << 32) | low; }
    static FileTime fromValue(uint64_t v) { return {uint32_t(v), uint32_t(v >> 32)}; }
};

// Seconds and nanoseconds since 1970 as a FILETIME; times before 1601 give 0.
FileTime fileTimeFromUnix(int64_t seconds, int64_t nanoseconds);
// The last modification time of a file.
FileTime modificationTime(const struct stat& st);

} // namespace core
