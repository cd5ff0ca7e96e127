/*
 * Lists a folder through core::readFolderItems, which calls back once per item name with the
 * folder's descriptor. Each callback takes the item's status, drops what is not listed, builds a
 * FolderEntry and says whether reading goes on. The filled list is sorted into the list order
 * before it is returned.
 */
#include "browser/catalog/list_folder.h"

#include "core/listing/folder_stream.h"
#include "core/part_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <new>

namespace browser {

namespace {

using core::kListingOutOfMemory;
using core::readFolderItems;
using core::tellListingMessage;

// The status the entry is listed by: a shortcut's own, anything else's target (or its own
// when the target is gone).
bool entryStatus(int folderFd, const char* name, bool shortcut, struct stat& st)
{
    // Following a link gives the target's type and time. When that fails, as for a dangling link,
    // the item's own status is tried.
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
    std::unique_ptr<FolderEntryList> list(new (std::nothrow) FolderEntryList);
    if (!list) {
        tellListingMessage(report, kListingOutOfMemory);
        return nullptr;
    }
    const bool read = readFolderItems(folder, report, [&list](int folderFd, const char* name) {
        // Space for the full capacity is reserved once, at the first item.
        if (list->entries.empty())
            list->entries.reserve(FolderEntryList::kCapacity);
        struct stat st {};
        if (!entryStatus(folderFd, name, IsShortcutName(name), st))
            return true; // gone since it was read
        FolderEntry entry;
        if (S_ISDIR(st.st_mode)) {
            entry.flags = ENTRY_BUILT | ENTRY_FOLDER;
        } else {
            // Only files are dropped by name; a folder with a catalog-like name is still listed.
            if (IsCatalogFileName(name) || core::partFileWriter(name) != 0)
                return true;
            entry.flags = IsPictureName(name) ? ENTRY_BUILT | ENTRY_PICTURE : ENTRY_BUILT;
        }
        entry.stamp = StampOf(core::modificationTime(st));
        entry.name = name;
        list->entries.push_back(std::move(entry));
        // Returning false at 3000 entries stops the reading, so later items are never looked at.
        return list->entries.size() < FolderEntryList::kCapacity;
    });
    // A failed read discards whatever was gathered.
    if (!read)
        return nullptr;
    sortInListOrder(*list);
    return list;
}

} // namespace browser
