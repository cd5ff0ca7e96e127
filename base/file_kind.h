#pragma once
// What is at a path, by the path's own bytes (links followed): a file, a folder, or
// neither (nothing there, or something that cannot be looked at).

#include <string>

#include <sys/stat.h>

namespace base {

inline bool exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

inline bool isFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

inline bool isFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace base
