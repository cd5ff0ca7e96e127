#pragma once
// A C stream closed when its owner goes. Where a failed close matters (a file being
// written), the owner calls closeFile and checks its result instead.

#include <cerrno>
#include <cstdio>
#include <memory>

namespace core {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// Closes the stream now; false when the close failed (the last bytes may be lost).
inline bool closeFile(UniqueFile& file) { return std::fclose(file.release()) == 0; }

// Removes what a writer that failed left at path, keeping errno as the failure set it:
// the caller tells the user why the write failed, not why the removal did (a file
// written through its /proc path cannot be removed by that path).
inline void removeFailedFile(const char* path)
{
    const int reason = errno;
    std::remove(path);
    errno = reason;
}

} // namespace core
