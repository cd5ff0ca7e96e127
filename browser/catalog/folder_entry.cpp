/*
 * Small helpers on folder entries: the list order, sorting a list by it, recognising shortcut and
 * picture names by their suffix, and packing a file time into a 32-bit stamp.
 */
#include "browser/catalog/folder_entry.h"

#include "core/listing/picture_extension.h"
#include "core/listing/picture_file_list.h"

#include <algorithm>
#include <array>

namespace browser {

bool listOrderLess(const FolderEntry& a, const FolderEntry& b)
{
    return core::listOrderLess(a.flags, a.name, b.flags, b.name);
}

void sortInListOrder(FolderEntryList& list)
{
    std::sort(list.entries.begin(), list.entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return listOrderLess(a, b); });
}

namespace {

constexpr std::string_view kShortcutSuffix = ".lnk";

bool endsWithIgnoringCase(std::string_view name, std::string_view suffix)
{
    return name.size() >= suffix.size() &&
           core::equalsIgnoringCase(name.substr(name.size() - suffix.size()), suffix);
}

} // namespace

bool IsShortcutName(std::string_view name) { return endsWithIgnoringCase(name, kShortcutSuffix); }

bool IsPictureName(std::string_view name)
{
    // A shortcut is judged by the name it has without ".lnk": "Photo.JPG.lnk" becomes "Photo.JPG"
    // and counts as a picture.
    if (IsShortcutName(name))
        name.remove_suffix(kShortcutSuffix.size());
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    static constexpr std::array<std::string_view, 9> kExtensions = {
        ".bmp", ".bmz", ".tif", ".jpg", ".jpeg", ".gif", ".dvd", ".png", ".psd"};
    // The extension keeps its dot, so a name ending in "jpg" with no dot before it never matches.
    const std::string_view extension = name.substr(dot);
    return std::any_of(kExtensions.begin(), kExtensions.end(),
                       [&](std::string_view e) { return core::equalsIgnoringCase(extension, e); });
}

// The top 19 bits of low fill bits 0 to 18, and the low 13 bits of high fill bits 19 to 31; the
// rest of high is shifted out.
uint32_t StampOf(core::FileTime time) { return (time.high << 19) | (time.low >> 13); }

} // namespace browser
