#include "cutter/dialogs/browser_start_folder.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cutter {
namespace {

bool isFolder(std::string_view path)
{
    struct stat info {};
    return !path.empty() && ::stat(std::string(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string homeFolder()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && isFolder(home))
        return home;
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && isFolder(user->pw_dir))
        return user->pw_dir;
    return "/";
}

} // namespace

std::string BrowserStartFolder(std::string_view remembered, std::string_view outputFolder)
{
    if (isFolder(remembered))
        return std::string(remembered);
    if (isFolder(outputFolder))
        return std::string(outputFolder);
    return homeFolder();
}

} // namespace cutter
