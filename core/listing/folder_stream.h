#pragma once
// Reading a folder's items: the open stream closed with its descriptor, and what the
// listings tell the user when they fail.

#include <dirent.h>

#include <functional>
#include <string>
#include <string_view>

namespace core {

// Told when a folder's items cannot be read.
inline constexpr std::string_view kListingOutOfMemory = "メモリーが足りません。";

// Closes the folder stream (and with it its descriptor) when the listing ends.
struct FolderStream {
    DIR* dir = nullptr;
    FolderStream() = default;
    explicit FolderStream(DIR* d) : dir(d) {}
    FolderStream(const FolderStream&) = delete;
    FolderStream& operator=(const FolderStream&) = delete;
    ~FolderStream()
    {
        if (dir)
            closedir(dir);
    }
};

// Passes a message on when there is someone to tell.
inline void tellListingMessage(const std::function<void(std::string_view)>& report, std::string_view text)
{
    if (report)
        report(text);
}

// Reads the folder's items by its path (the process's current folder is left alone) and
// hands each one but "." and ".." to take, with the folder's descriptor for fstatat,
// until take returns false or the items end. False after a message: the system's text
// when the folder cannot be entered, kListingOutOfMemory when memory runs out (take may
// throw std::bad_alloc for that).
bool readFolderItems(const std::string& folder, const std::function<void(std::string_view)>& report,
                     const std::function<bool(int folderFd, const char* name)>& take);

} // namespace core
