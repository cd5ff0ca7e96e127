#include "core/listing/file_time.h"

namespace core {

namespace {

constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
constexpr int64_t kTicksPerSecond = 10000000;

} // namespace

FileTime fileTimeFromUnix(int64_t seconds, int64_t nanoseconds)
{
    // Past the year 30828 a FILETIME no longer fits; such stamps are damaged anyway.
    constexpr int64_t kLastSecond = INT64_MAX / kTicksPerSecond - kSecondsFrom1601To1970 - 1;
    if (seconds < -kSecondsFrom1601To1970 || seconds > kLastSecond)
        return {};
    const int64_t ticks = (seconds + kSecondsFrom1601To1970) * kTicksPerSecond + nanoseconds / 100;
    return FileTime::fromValue(ticks < 0 ? 0 : uint64_t(ticks));
}

FileTime modificationTime(const struct stat& st)
{
    return fileTimeFromUnix(int64_t(st.st_mtim.tv_sec), int64_t(st.st_mtim.tv_nsec));
}

} // namespace core
