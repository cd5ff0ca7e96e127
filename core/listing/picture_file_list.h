#pragma once
// The picture files of one folder, sorted, with their sizes and modification times.

#include "core/listing/file_time.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct PictureFileEntry {
    static constexpr uint32_t kListedFlags = 0xA0000000;
    // Marks a folder: folders come first in the list order.
    static constexpr uint32_t kFolderFlag = 0x40000000;

    uint32_t flags = kListedFlags;
    std::string name;  // without the folder
    uint32_t size = 0; // low 32 bits of the file size
    FileTime time;     // last modification
};

struct PictureFileList {
    static constexpr size_t kMaxEntries = 3000;

    int count() const { return int(entries.size()); }
    std::vector<PictureFileEntry> entries;
};

// The list order: entries with the folder flag first; then names byte by byte as
// unsigned values, case-sensitive, the shorter of a common prefix first.
bool listOrderLess(uint32_t flagsA, std::string_view nameA, uint32_t flagsB, std::string_view nameB);
bool listOrderLess(const PictureFileEntry& a, const PictureFileEntry& b);

// The regular files of the folder whose names HasPictureExtension accepts, at most the
// first 3000 found, in the list order. The folder is read by its path; the process's
// current folder is left alone. Null after a message: the system's text when the folder
// cannot be opened, "メモリーが足りません。" when its entries cannot be read.
std::unique_ptr<PictureFileList> ListPictureFiles(const std::string& folder,
                                                  const std::function<void(std::string_view)>& report);
// Frees the list; a null list is ignored.
void FreePictureFileList(std::unique_ptr<PictureFileList>& list);

} // namespace core
