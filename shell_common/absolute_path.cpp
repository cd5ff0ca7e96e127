/*
 * Turns a path into an absolute one by its text alone. currentFolder asks getcwd with a growing
 * buffer, and cleanPath splits the path on "/" and resolves "." and ".." against the names kept so
 * far. absolutePath puts the current folder in front of a relative path before cleaning it.
 */
#include "shell_common/absolute_path.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace shell {

std::string currentFolder()
{
    std::string folder(256, '\0');
    // getcwd fails with ERANGE while the buffer is too small, so the buffer doubles (256, 512,
    // 1024, ...) until the folder fits; any other error gives an empty string.
    while (::getcwd(folder.data(), folder.size()) == nullptr) {
        if (errno != ERANGE)
            return {};
        folder.resize(folder.size() * 2);
    }
    // Cut at the terminator getcwd wrote, dropping the unused zero bytes.
    folder.resize(folder.find('\0'));
    return folder;
}

std::string cleanPath(std::string_view path)
{
    const bool absolute = !path.empty() && path.front() == '/';
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
        if (part.empty() || part == ".")
            continue;
        // A ".." drops the last name kept, but never an earlier "..": "../../a" keeps both.
        if (part == ".." && !parts.empty() && parts.back() != "..") {
            parts.pop_back();
            continue;
        }
        // Above the root is the root.
        if (part == ".." && absolute)
            continue;
        parts.push_back(part);
    }
    std::string clean = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            clean += '/';
        clean += parts[i];
    }
    // An empty result, as from "" or "a/..", becomes ".".
    return clean.empty() ? "." : clean;
}

std::string absolutePath(std::string_view path)
{
    if (!path.empty() && path.front() == '/')
        return cleanPath(path);
    return cleanPath(currentFolder() + "/" + std::string(path));
}

} // namespace shell
