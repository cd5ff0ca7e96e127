#include "core/part_files.h"

#include "core/listing/folder_stream.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {
namespace {

constexpr std::string_view kPartMark = ".part-";

// Long names are cut so that the part file name stays within the file system's name
// limit (255 bytes) whatever the file is called.
constexpr size_t kKeptNameBytes = 160;

bool allDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool processRuns(pid_t pid)
{
    // EPERM: it runs, as another user.
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

// True when the part file is a regular file no process holds locked; it is removed
// while this process holds the lock, so that a writer cannot take it up in between.
bool removeUnlocked(int folderFd, const char* name)
{
    const int fd = ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool removed = false;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        removed = ::unlinkat(folderFd, name, 0) == 0;
    ::close(fd);
    return removed;
}

} // namespace

std::string partFileName(std::string_view name, unsigned n)
{
    return "." + std::string(name.substr(0, kKeptNameBytes)) + std::string(kPartMark) + std::to_string(::getpid()) +
           "-" + std::to_string(n);
}

pid_t partFileWriter(std::string_view name)
{
    const size_t mark = name.rfind(kPartMark);
    if (name.size() < 2 || name.front() != '.' || mark == std::string_view::npos || mark < 1)
        return 0;
    const std::string_view numbers = name.substr(mark + kPartMark.size());
    const size_t dash = numbers.find('-');
    if (dash == std::string_view::npos || !allDigits(numbers.substr(0, dash)) || !allDigits(numbers.substr(dash + 1)))
        return 0;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(numbers.data(), numbers.data() + dash, pid);
    return error == std::errc() && pid > 0 ? pid : 0;
}

int removeDeadPartFiles(const std::string& folder)
{
    const std::string path = folder.empty() ? "." : folder;
    const int folderFd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return 0;
    // The stream owns the descriptor from here on.
    const FolderStream stream(::fdopendir(folderFd));
    if (!stream.dir) {
        ::close(folderFd);
        return 0;
    }
    int removed = 0;
    while (const dirent* item = ::readdir(stream.dir)) {
        const pid_t writer = partFileWriter(item->d_name);
        if (writer == 0 || writer == ::getpid() || processRuns(writer))
            continue;
        if (removeUnlocked(folderFd, item->d_name))
            ++removed;
    }
    return removed;
}

} // namespace core
