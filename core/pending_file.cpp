#include "core/pending_file.h"

#include "core/part_files.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {
namespace {

std::atomic<unsigned> g_sequence{0};

// A run writes many files into one folder; looking for dead writers' part files once a
// minute per folder is enough to keep a folder clean without reading it for every file.
constexpr std::chrono::minutes kSweepInterval{1};

void removeDeadPartFilesNowAndThen(const std::string& folder)
{
    static std::mutex mutex;
    static std::map<std::string, std::chrono::steady_clock::time_point> swept;
    const auto now = std::chrono::steady_clock::now();
    {
        const std::lock_guard<std::mutex> lock(mutex);
        const auto [it, first] = swept.try_emplace(folder, now);
        if (!first && now - it->second < kSweepInterval)
            return;
        it->second = now;
    }
    removeDeadPartFiles(folder);
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool syncPath(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// The folder's new entry lasts once the folder is flushed; a folder that cannot be opened
// for that (no read permission) leaves it to the file system.
void syncFolderOf(const std::string& path)
{
    const std::string folder = folderOf(path);
    syncPath(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY);
}

// rename() that never replaces: a hard link fails with EEXIST when the target exists.
// Used where the file system has no renameat2 flag for it.
bool linkWithoutReplacing(const std::string& from, const std::string& to)
{
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

} // namespace

PendingFile::PendingFile(std::string target, Form form) : m_target(std::move(target))
{
    const std::string folder = folderOf(m_target);
    removeDeadPartFilesNowAndThen(folder);
    if (form == Form::Unnamed && makeUnnamed(folder))
        return;
    makePartFile(folder);
}

bool PendingFile::makeUnnamed(const std::string& folder)
{
    // 0666 less the umask, as the writers' own files would get.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    // Writers open the file by its path in /proc, which must lead to this very file.
    std::string path = "/proc/self/fd/" + std::to_string(fd);
    struct stat byFd {}, byPath {};
    if (::fstat(fd, &byFd) != 0 || ::stat(path.c_str(), &byPath) != 0 || byFd.st_dev != byPath.st_dev ||
        byFd.st_ino != byPath.st_ino) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_temporary = std::move(path);
    return true;
}

bool PendingFile::makePartFile(const std::string& folder)
{
    const std::string_view name = std::string_view(m_target).substr(folder.size());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = folder + partFileName(name, g_sequence.fetch_add(1));
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // Locked for its whole life: the lock tells other writers it is not a dead one.
            ::flock(fd, LOCK_EX | LOCK_NB);
            m_fd = fd;
            m_partPath = candidate;
            m_temporary = std::move(candidate);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

PendingFile::~PendingFile()
{
    // Dropping a file that failed keeps the reason of the failure for the caller.
    const int reason = errno;
    drop();
    errno = reason;
}

void PendingFile::drop()
{
    if (!m_partPath.empty())
        ::unlink(m_partPath.c_str());
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_partPath.clear();
    m_temporary.clear();
}

bool PendingFile::commit(bool replaceExisting)
{
    if (m_temporary.empty())
        return false;
    // Where a file may be replaced, its new bytes reach the disk before its name does:
    // after a crash the target is the old file or the whole new one. A file that may not
    // replace anything is left to the file system's pace (a cut-out writes hundreds).
    if (replaceExisting && ::fsync(m_fd) != 0)
        return false;
    const bool done = named() ? commitPartFile(replaceExisting) : commitUnnamed(replaceExisting);
    if (!done)
        return false;
    // Named now: nothing to remove any more.
    m_partPath.clear();
    drop();
    if (replaceExisting)
        syncFolderOf(m_target);
    return true;
}

bool PendingFile::commitUnnamed(bool replaceExisting)
{
    // A link never replaces: where nothing is at the target yet, the whole file appears
    // there at once.
    if (::linkat(AT_FDCWD, m_temporary.c_str(), AT_FDCWD, m_target.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != EEXIST || !replaceExisting)
        return false;
    // Replacing takes a name of its own first, renamed over the target in one step; a
    // writer killed in between leaves a part file that the next writer removes.
    const std::string folder = folderOf(m_target);
    const std::string_view name = std::string_view(m_target).substr(folder.size());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string part = folder + partFileName(name, g_sequence.fetch_add(1));
        if (::linkat(AT_FDCWD, m_temporary.c_str(), AT_FDCWD, part.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (std::rename(part.c_str(), m_target.c_str()) == 0)
            return true;
        ::unlink(part.c_str());
        return false;
    }
    return false;
}

bool PendingFile::commitPartFile(bool replaceExisting)
{
    if (replaceExisting)
        return std::rename(m_partPath.c_str(), m_target.c_str()) == 0;
    if (::renameat2(AT_FDCWD, m_partPath.c_str(), AT_FDCWD, m_target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    return (errno == EINVAL || errno == ENOSYS) && linkWithoutReplacing(m_partPath, m_target);
}

bool somethingAt(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace core
