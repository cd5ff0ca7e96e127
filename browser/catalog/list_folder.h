#pragma once
// Listing a folder into the browser's entry list.

#include "browser/catalog/folder_entry.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace browser {

// The catalog's own file name, never listed.
inline constexpr std::string_view kCatalogName = ".FolderInf";
// Prefix of the temporary file earlier versions wrote a catalog to before it replaced the
// old one; such leftovers of an interrupted write are not listed either.
inline constexpr std::string_view kCatalogTempPrefix = ".FolderInf.tmp";

bool IsCatalogFileName(std::string_view name);

// The folder's items, at most the first 3000 found, in the list order: folders get
// ENTRY_BUILT | ENTRY_FOLDER, picture names ENTRY_BUILT | ENTRY_PICTURE, other files
// ENTRY_BUILT; each with the stamp of its modification time. Files being written (part
// files, core/part_files.h) are not listed. A shortcut (a symbolic link
// named "*.lnk") is listed as the file it is, with its own time; any other symbolic link as
// what it points to. The folder is read by its path; the process's current folder is left
// alone. Null after a message: the system's text when the folder cannot be opened,
// "メモリーが足りません。" when its items cannot be read.
std::unique_ptr<FolderEntryList> ListFolder(const std::string& folder,
                                            const std::function<void(std::string_view)>& report);

} // namespace browser
