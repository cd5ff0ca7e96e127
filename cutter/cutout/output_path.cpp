#include "cutter/cutout/output_path.h"

namespace cutter {

std::string frameOutputPath(std::string_view folder, std::string_view name, std::string_view extension)
{
    while (!folder.empty() && folder.back() == '/')
        folder.remove_suffix(1);
    std::string path;
    path.reserve(folder.size() + name.size() + extension.size() + 2);
    path.append(folder).append("/").append(name).append(".").append(extension);
    return path;
}

} // namespace cutter
