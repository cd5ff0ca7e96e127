#include "core/listing/folder_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace core {

bool readFolderItems(const std::string& folder, const std::function<void(std::string_view)>& report,
                     const std::function<bool(int folderFd, const char* name)>& take)
{
    // Entering the folder: what fails here is told with the system's own text.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        tellListingMessage(report, std::strerror(errno));
        return false;
    }
    FolderStream stream{fdopendir(fd)};
    if (!stream.dir) {
        close(fd);
        tellListingMessage(report, kListingOutOfMemory);
        return false;
    }
    try {
        while (const dirent* e = readdir(stream.dir)) {
            const std::string_view name = e->d_name;
            if (name == "." || name == "..")
                continue;
            if (!take(dirfd(stream.dir), e->d_name))
                break;
        }
    } catch (const std::bad_alloc&) {
        tellListingMessage(report, kListingOutOfMemory);
        return false;
    }
    return true;
}

} // namespace core
