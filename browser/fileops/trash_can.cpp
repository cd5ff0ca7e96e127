#include "browser/fileops/trash_can.h"

#include "base/fd_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>

namespace browser {

namespace {

// A file name may be given numbers in the trash until one is free; this many are tried.
constexpr int kNameTries = 1000;

std::string parentOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

bool isPlainFolder(const std::string& path, struct stat* st = nullptr)
{
    struct stat own {};
    struct stat& s = st ? *st : own;
    return lstat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

// The folder, made private to the user when missing; false when it cannot be had.
bool ensureFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return isPlainFolder(path);
}

// A trash folder with its two sub-folders.
bool ensureTrash(const std::string& trash)
{
    return ensureFolder(trash) && ensureFolder(trash + "/files") && ensureFolder(trash + "/info");
}

std::string homeTrashPath()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return std::string(data) + "/Trash";
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/')
        return {};
    return std::string(home) + "/.local/share/Trash";
}

// Makes the folders above the home trash that are missing (the user's data folder).
bool ensureParents(const std::string& path)
{
    const std::string parent = parentOf(path);
    if (isPlainFolder(parent) || parent == path)
        return isPlainFolder(parent);
    struct stat st {};
    if (stat(parent.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode); // a linked data folder is the user's choice
    return ensureParents(parent) && ensureFolder(parent);
}

// The device of the nearest existing folder at or above the path.
std::optional<dev_t> deviceAtOrAbove(std::string path)
{
    for (;;) {
        struct stat st {};
        if (stat(path.c_str(), &st) == 0)
            return st.st_dev;
        if (path == "/" || path.empty())
            return std::nullopt;
        path = parentOf(path);
    }
}

// The top folder of the file system the folder is on: its highest ancestor on the same device.
std::string topFolderOf(const std::string& folder, dev_t device)
{
    char* real = realpath(folder.c_str(), nullptr);
    if (!real)
        return {};
    std::string top = real;
    std::free(real);
    while (top != "/") {
        const std::string up = parentOf(top);
        struct stat st {};
        if (stat(up.c_str(), &st) != 0 || st.st_dev != device)
            break;
        top = up;
    }
    return top;
}

// A folder of the user's own, not a link: what another user could have placed is not taken.
bool ownFolder(const std::string& path)
{
    struct stat st {};
    return isPlainFolder(path, &st) && st.st_uid == getuid();
}

// The trash of another file system: the shared .Trash with the sticky bit and a folder of
// the user's in it, else the user's own .Trash-$uid.
std::string topTrash(const std::string& top)
{
    const std::string base = top == "/" ? std::string() : top;
    const std::string uid = std::to_string(getuid());
    struct stat shared {};
    if (isPlainFolder(base + "/.Trash", &shared) && (shared.st_mode & S_ISVTX)) {
        const std::string mine = base + "/.Trash/" + uid;
        if (ensureFolder(mine) && ownFolder(mine) && ensureTrash(mine))
            return mine;
    }
    const std::string mine = base + "/.Trash-" + uid;
    if (ensureFolder(mine) && ownFolder(mine) && ensureTrash(mine))
        return mine;
    return {};
}

std::string percentEncoded(const std::string& path)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        const auto b = static_cast<unsigned char>(c);
        const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
                           c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

std::string infoText(const std::string& path)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + percentEncoded(path) + "\nDeletionDate=" + date + "\n";
}

bool writeText(int fd, const std::string& text)
{
    return base::writeAll(fd, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Claims a free name in the trash by creating its info file; the name, or "" (errno set).
std::string claimName(const std::string& trash, const std::string& path)
{
    const std::string name = nameOf(path);
    for (int n = 1; n <= kNameTries; ++n) {
        const std::string candidate = n == 1 ? name : name + "." + std::to_string(n);
        const std::string info = trash + "/info/" + candidate + ".trashinfo";
        const int fd = open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        struct stat taken {};
        const bool free = lstat((trash + "/files/" + candidate).c_str(), &taken) != 0 && errno == ENOENT;
        const bool written = free && writeText(fd, infoText(path)) && fsync(fd) == 0;
        const int saved = errno;
        close(fd);
        if (written)
            return candidate;
        unlink(info.c_str());
        if (!free)
            continue;
        errno = saved;
        return {};
    }
    errno = EEXIST;
    return {};
}

TrashOutcome moveInto(const std::string& trash, const std::string& path)
{
    const std::string name = claimName(trash, path);
    if (name.empty())
        return {TrashResult::NoTrash, errno};
    if (rename(path.c_str(), (trash + "/files/" + name).c_str()) == 0)
        return {TrashResult::Trashed, 0};
    const int error = errno;
    unlink((trash + "/info/" + name + ".trashinfo").c_str());
    // A trash on another file system could only be had by copying: not a move to the trash.
    return {error == EXDEV ? TrashResult::NoTrash : TrashResult::Failed, error};
}

} // namespace

TrashOutcome MoveToTrash(const std::string& path)
{
    struct stat item {};
    if (path.empty() || path[0] != '/' || lstat(path.c_str(), &item) != 0)
        return {TrashResult::Failed, path.empty() || path[0] != '/' ? EINVAL : errno};

    const std::string home = homeTrashPath();
    const bool homeTrash = !home.empty() && ensureParents(home) && ensureTrash(home);
    const int homeError = homeTrash ? 0 : errno;
    std::optional<dev_t> homeDevice;
    if (!home.empty())
        homeDevice = deviceAtOrAbove(home);
    if (homeDevice && *homeDevice == item.st_dev) {
        if (!homeTrash)
            return {TrashResult::NoTrash, homeError};
        return moveInto(home, path);
    }
    const std::string top = topFolderOf(parentOf(path), item.st_dev);
    const std::string trash = top.empty() ? std::string() : topTrash(top);
    if (trash.empty())
        return {TrashResult::NoTrash, errno};
    return moveInto(trash, path);
}

int DeleteForGood(const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    return ec ? ec.value() : 0;
}

} // namespace browser
