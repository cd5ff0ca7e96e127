#include "browser/catalog/list_folder.h"

#include "core/listing/folder_stream.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace browser {

namespace {

using core::FolderStream;
using core::kListingOutOfMemory;
using core::tellListingMessage;

// The status the entry is listed by: a shortcut's own, anything else's target (or its own
// when the target is gone).
bool entryStatus(int folderFd, const char* name, bool shortcut, struct stat& st)
{
    if (!shortcut && fstatat(folderFd, name, &st, 0) == 0)
        return true;
    return fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace

bool IsCatalogFileName(std::string_view name)
{
    return name == kCatalogName || name.starts_with(kCatalogTempPrefix);
}

std::unique_ptr<FolderEntryList> ListFolder(const std::string& folder,
                                            const std::function<void(std::string_view)>& report)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        tellListingMessage(report, std::strerror(errno));
        return nullptr;
    }
    FolderStream stream{fdopendir(fd)};
    std::unique_ptr<FolderEntryList> list(new (std::nothrow) FolderEntryList);
    if (!stream.dir || !list) {
        if (!stream.dir)
            close(fd);
        tellListingMessage(report, kListingOutOfMemory);
        return nullptr;
    }
    try {
        list->entries.reserve(FolderEntryList::kCapacity);
        while (list->entries.size() < FolderEntryList::kCapacity) {
            const dirent* e = readdir(stream.dir);
            if (!e)
                break;
            const std::string_view name = e->d_name;
            if (name == "." || name == "..")
                continue;
            struct stat st {};
            if (!entryStatus(dirfd(stream.dir), e->d_name, IsShortcutName(name), st))
                continue; // gone since it was read
            FolderEntry entry;
            if (S_ISDIR(st.st_mode)) {
                entry.flags = ENTRY_BUILT | ENTRY_FOLDER;
            } else {
                if (IsCatalogFileName(name))
                    continue;
                entry.flags = IsPictureName(name) ? ENTRY_BUILT | ENTRY_PICTURE : ENTRY_BUILT;
            }
            entry.stamp = StampOf(core::modificationTime(st));
            entry.name = std::string(name);
            list->entries.push_back(std::move(entry));
        }
        sortInListOrder(*list);
    } catch (const std::bad_alloc&) {
        tellListingMessage(report, kListingOutOfMemory);
        return nullptr;
    }
    return list;
}

} // namespace browser
