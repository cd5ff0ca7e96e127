#include "core/listing/picture_file_list.h"

#include "core/listing/folder_stream.h"
#include "core/listing/picture_extension.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
    // Entering the folder: what fails here is told with the system's own text.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        tellListingMessage(report, std::strerror(errno));
        return nullptr;
    }
    FolderStream stream{fdopendir(fd)};
    std::unique_ptr<PictureFileList> list(new (std::nothrow) PictureFileList);
    if (!stream.dir || !list) {
        if (!stream.dir)
            close(fd);
        tellListingMessage(report, kListingOutOfMemory);
        return nullptr;
    }

    try {
        while (list->entries.size() < PictureFileList::kMaxEntries) {
            const dirent* e = readdir(stream.dir);
            if (!e)
                break;
            const std::string_view name = e->d_name;
            if (name == "." || name == ".." || !HasPictureExtension(name))
                continue;
            // Only regular files are listed: folders are skipped, and a fifo or device
            // that happens to carry a picture name would block or mislead the readers.
            struct stat st {};
            if (fstatat(dirfd(stream.dir), e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode))
                continue;
            PictureFileEntry entry;
            entry.name = std::string(name);
            entry.size = uint32_t(uint64_t(st.st_size));
            entry.time = modificationTime(st);
            list->entries.push_back(std::move(entry));
        }
        std::sort(list->entries.begin(), list->entries.end(),
                  [](const PictureFileEntry& a, const PictureFileEntry& b) { return listOrderLess(a, b); });
    } catch (const std::bad_alloc&) {
        tellListingMessage(report, kListingOutOfMemory);
        return nullptr;
    }
    return list;
}

void FreePictureFileList(std::unique_ptr<PictureFileList>& list) { list.reset(); }

} // namespace core
