/*
 * Reads a link's target with readlink, puts the link's own folder before a relative target, and
 * returns the result only when stat finds something there.
 */
#include "browser/catalog/shortcut.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace browser {

std::string ResolveShortcut(const std::string& path)
{
    std::vector<char> target(4096);
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    // readlink does not end the text with a null; a target that fills all 4096 bytes may be cut
    // off, so it counts as failure.
    if (n <= 0 || size_t(n) >= target.size())
        return {};
    std::string resolved(target.data(), size_t(n));
    if (resolved[0] != '/') {
        const size_t slash = path.rfind('/');
        if (slash != std::string::npos)
            resolved = path.substr(0, slash + 1) + resolved;
    }
    struct stat st {};
    if (stat(resolved.c_str(), &st) != 0)
        return {};
    return resolved;
}

} // namespace browser
