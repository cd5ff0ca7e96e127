#pragma once
// Renaming an item of the shown folder: a file keeps its extension (letter case may
// change), a folder may take any name.

#include "core/prompter.h"

#include <string>
#include <string_view>

namespace browser {

inline constexpr std::string_view kExtensionUnchangeable = "拡張子は変更できません。";

// True when a file's new name has the old name's extension, letter case ignored
// ("" when there is none); always true for a folder.
bool renameKeepsExtension(std::string_view oldName, std::string_view newName, bool isFolder);

// rename(2) that never replaces an existing item: 0, or -1 with errno (EEXIST when the
// new name is taken).
int renameWithoutReplacing(const std::string& from, const std::string& to);

enum class RenameResult { Renamed, Refused, Failed };

// Renames folder/oldName to folder/newName. A file whose extension would change is
// refused with "拡張子は変更できません。"; a name that is empty, holds "/", is "." or
// "..", or is already taken by another item fails with the system's message, as does a
// failing rename. Nothing is ever replaced.
RenameResult renameItem(const std::string& folder, const std::string& oldName, const std::string& newName,
                        bool isFolder, core::Prompter& prompter);

} // namespace browser
