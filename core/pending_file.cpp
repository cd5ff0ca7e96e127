#include "core/pending_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {
namespace {

std::atomic<unsigned> g_sequence{0};

// Long target names are cut so that the temporary name stays within the file system's
// name limit (255 bytes) whatever the target is called.
constexpr size_t kKeptNameBytes = 160;

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string temporaryNameFor(const std::string& target, unsigned sequence)
{
    const std::string folder = folderOf(target);
    const std::string_view name = std::string_view(target).substr(folder.size());
    return folder + pendingPrefixFor(name) + std::to_string(::getpid()) + "-" + std::to_string(sequence);
}

bool syncPath(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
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

std::string pendingPrefixFor(std::string_view name)
{
    return "." + std::string(name.substr(0, kKeptNameBytes)) + ".part-";
}

PendingFile::PendingFile(std::string target) : m_target(std::move(target))
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = temporaryNameFor(m_target, g_sequence.fetch_add(1));
        // 0666 less the umask, as the writers' own files would get.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            m_temporary = std::move(candidate);
            return;
        }
        if (errno != EEXIST)
            return;
    }
}

PendingFile::~PendingFile()
{
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
}

bool PendingFile::commit(bool replaceExisting)
{
    if (m_temporary.empty())
        return false;
    // Where a file may be replaced, its new bytes reach the disk before its name does:
    // after a crash the target is the old file or the whole new one. A file that may
    // not replace anything is left to the file system's pace (a cut-out writes hundreds).
    if (replaceExisting && !syncPath(m_temporary, O_RDONLY))
        return false;
    bool done = false;
    if (replaceExisting) {
        done = std::rename(m_temporary.c_str(), m_target.c_str()) == 0;
    } else if (::renameat2(AT_FDCWD, m_temporary.c_str(), AT_FDCWD, m_target.c_str(), RENAME_NOREPLACE) == 0) {
        done = true;
    } else if (errno == EINVAL || errno == ENOSYS) {
        done = linkWithoutReplacing(m_temporary, m_target);
    }
    if (!done)
        return false;
    m_temporary.clear();
    // The new name lasts once the folder is flushed; a folder that cannot be opened for
    // that (no read permission) leaves it to the file system.
    if (replaceExisting) {
        const std::string folder = folderOf(m_target);
        syncPath(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY);
    }
    return true;
}

bool somethingAt(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace core
