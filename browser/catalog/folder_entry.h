#pragma once
// The browser's record of one folder item and the list of a folder's items.

#include "core/listing/file_time.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace browser {

// FolderEntry flags.
inline constexpr uint32_t ENTRY_BUILT = 0x80000000;   // the image index is valid; shown
inline constexpr uint32_t ENTRY_FOLDER = 0x40000000;  // a folder
inline constexpr uint32_t ENTRY_PICTURE = 0x20000000; // a picture file by its name
inline constexpr uint32_t ENTRY_IMAGE_MASK = 0x0000FFFF; // image index in both image lists
inline constexpr uint32_t ENTRY_KNOWN_BITS = ENTRY_BUILT | ENTRY_FOLDER | ENTRY_PICTURE | ENTRY_IMAGE_MASK;

struct FolderEntry {
    uint32_t flags = 0;
    uint32_t stamp = 0;
    std::string name; // the item's name, without the folder

    int imageIndex() const { return int(flags & ENTRY_IMAGE_MASK); }
    bool built() const { return (flags & ENTRY_BUILT) != 0; }
    bool folder() const { return (flags & ENTRY_FOLDER) != 0; }
    bool picture() const { return (flags & ENTRY_PICTURE) != 0; }
};

struct FolderEntryList {
    // A folder is read to at most this many items, and a catalog holds no more.
    static constexpr size_t kCapacity = 3000;

    int count() const { return int(entries.size()); }
    std::vector<FolderEntry> entries;
};

// The list order: folders first; then names byte by byte (as strcmp).
bool listOrderLess(const FolderEntry& a, const FolderEntry& b);
void sortInListOrder(FolderEntryList& list);

// A picture by its name: with a ".lnk" suffix (any case) cut off, what follows the last
// "." is one of bmp, bmz, tif, jpg, jpeg, gif, dvd, png, psd (any case).
bool IsPictureName(std::string_view name);
// True when the name ends in ".lnk", letter case ignored: a shortcut (here a symbolic link
// of that name).
bool IsShortcutName(std::string_view name);

// The stamp of a time: bits 13 to 44 of its FILETIME value (units of 819.2 microseconds).
uint32_t StampOf(core::FileTime time);

} // namespace browser
