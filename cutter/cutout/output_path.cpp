#include "cutter/cutout/output_path.h"

namespace cutter {

std::string pathInFolder(std::string_view folder, std::string_view name)
{
    while (!folder.empty() && folder.back() == '/')
        folder.remove_suffix(1);
    std::string path;
    path.reserve(folder.size() + name.size() + 1);
    path.append(folder).append("/").append(name);
    return path;
}

std::string frameOutputPath(std::string_view folder, std::string_view name, std::string_view extension)
{
    return pathInFolder(folder, std::string(name) + "." + std::string(extension));
}

} // namespace cutter
