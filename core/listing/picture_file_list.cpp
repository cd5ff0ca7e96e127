#include "core/listing/picture_file_list.h"

#include "core/listing/folder_stream.h"
#include "core/listing/picture_extension.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace core {

bool listOrderLess(uint32_t flagsA, std::string_view nameA, uint32_t flagsB, std::string_view nameB)
{
    const bool folderA = (flagsA & PictureFileEntry::kFolderFlag) != 0;
    const bool folderB = (flagsB & PictureFileEntry::kFolderFlag) != 0;
    if (folderA != folderB)
        return folderA;
    const size_t common = std::min(nameA.size(), nameB.size());
    const int c = common ? std::memcmp(nameA.data(), nameB.data(), common) : 0;
    return c != 0 ? c < 0 : nameA.size() < nameB.size();
}

bool listOrderLess(const PictureFileEntry& a, const PictureFileEntry& b)
{
    return listOrderLess(a.flags, a.name, b.flags, b.name);
}

std::unique_ptr<PictureFileList> ListPictureFiles(const std::string& folder,
                                                  const std::function<void(std::string_view)>& report)
{
    std::unique_ptr<PictureFileList> list(new (std::nothrow) PictureFileList);
    if (!list) {
        tellListingMessage(report, kListingOutOfMemory);
        return nullptr;
    }
    const bool read = readFolderItems(folder, report, [&list](int folderFd, const char* name) {
        if (!HasPictureExtension(name))
            return true;
        // Only regular files are listed: folders are skipped, and a fifo or device
        // that happens to carry a picture name would block or mislead the readers.
        struct stat st {};
        if (fstatat(folderFd, name, &st, 0) != 0 || !S_ISREG(st.st_mode))
            return true;
        PictureFileEntry entry;
        entry.name = name;
        entry.size = uint32_t(uint64_t(st.st_size));
        entry.time = modificationTime(st);
        list->entries.push_back(std::move(entry));
        return list->entries.size() < PictureFileList::kMaxEntries;
    });
    if (!read)
        return nullptr;
    std::sort(list->entries.begin(), list->entries.end(),
              [](const PictureFileEntry& a, const PictureFileEntry& b) { return listOrderLess(a, b); });
    return list;
}

void FreePictureFileList(std::unique_ptr<PictureFileList>& list) { list.reset(); }

} // namespace core
