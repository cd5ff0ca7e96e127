// Folder path rules with "/" as the separator.
#include "browser/view/folder_paths.h"

namespace browser {

bool isRootFolder(std::string_view folder)
{
    return folder == "/";
}

std::string parentFolder(std::string_view folder)
{
    // A trailing "/" of a folder other than the root does not make a level of its own.
    while (folder.size() > 1 && folder.back() == '/')
        folder.remove_suffix(1);
    const size_t slash = folder.rfind('/');
    if (slash == std::string_view::npos || slash == 0)
        return "/";
    return std::string(folder.substr(0, slash));
}

std::string pathInFolder(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
    return path;
}

std::string_view lastPathPart(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace browser
