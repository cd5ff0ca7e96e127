#include "link/browser_program.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace pipelink {
namespace {

bool isExecutableFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string inFolder(std::string_view folder)
{
    std::string path(folder.empty() ? std::string_view(".") : folder);
    if (path.back() != '/')
        path += '/';
    return path + std::string(kBrowserProgramName);
}

} // namespace

std::string FindBrowserProgram(std::string_view programFolder, std::string_view searchPath)
{
    if (!programFolder.empty()) {
        const std::string beside = inFolder(programFolder);
        if (isExecutableFile(beside))
            return beside;
    }
    while (!searchPath.empty()) {
        const size_t colon = searchPath.find(':');
        const std::string candidate = inFolder(searchPath.substr(0, colon));
        if (isExecutableFile(candidate))
            return candidate;
        if (colon == std::string_view::npos)
            return {};
        searchPath.remove_prefix(colon + 1);
    }
    return {};
}

std::string RunningProgramFolder()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

} // namespace pipelink
