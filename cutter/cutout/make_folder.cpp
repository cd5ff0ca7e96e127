#include "cutter/cutout/make_folder.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace cutter {
namespace {

bool isFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Something other than a folder stands where a folder was to be: false, with errno saying so.
bool notAFolder()
{
    errno = ENOTDIR;
    return false;
}

// Creates one folder; another program (or another run) creating it at the same moment
// is no failure.
bool makeOne(const std::string& path)
{
    if (exists(path))
        return isFolder(path) || notAFolder();
    if (::mkdir(path.c_str(), 0777) == 0)
        return true;
    return errno == EEXIST && (isFolder(path) || notAFolder());
}

} // namespace

int MakeFolderWithParents(std::string_view path)
{
    if (path.empty())
        return -1;
    // In UTF-8 no byte of a multi-byte character is "/", so a plain byte scan splits
    // only at real separators.
    std::string sofar;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        const std::string_view part = path.substr(start, end - start);
        if (start == 0) {
            sofar = std::string(part);
        } else if (!part.empty()) {
            sofar += '/';
            sofar += part;
        }
        // The empty first part of an absolute path is the root, which exists; empty parts
        // of doubled separators add nothing.
        if (!sofar.empty() && !part.empty() && !makeOne(sofar))
            return -1;
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return isFolder(sofar.empty() ? std::string("/") : sofar) ? 0 : -1;
}

} // namespace cutter
