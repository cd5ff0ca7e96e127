#pragma once
// The new-folder command: "新しいフォルダ", then "新しいフォルダ (2)" to "(99)", the
// first name that is free.

#include "core/prompter.h"

#include <string>

namespace browser {

inline constexpr int kNewFolderTries = 99;

// The name of try j (1 to 99).
std::string newFolderName(int j);

// Makes the first free new folder in folder; its name, or "" when all 99 names are
// taken or making it failed for another reason (then after the system's message).
std::string makeNewFolder(const std::string& folder, core::Prompter& prompter);

} // namespace browser
