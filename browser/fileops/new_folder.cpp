// Making a new folder under the first free name.
#include "browser/fileops/new_folder.h"

#include "browser/fileops/system_message.h"
#include "browser/view/folder_paths.h"

#include <cerrno>
#include <sys/stat.h>

namespace browser {

std::string newFolderName(int j)
{
    // Try 1 carries no number, so the names run 新しいフォルダ, 新しいフォルダ (2) and so on.
    return j <= 1 ? std::string("新しいフォルダ") : "新しいフォルダ (" + std::to_string(j) + ")";
}

std::string makeNewFolder(const std::string& folder, core::Prompter& prompter)
{
    for (int j = 1; j <= kNewFolderTries; ++j) {
        const std::string name = newFolderName(j);
        // mkdir itself tests whether the name is free, so an existing folder is never reused;
        // EEXIST moves on to the next number.
        if (mkdir(pathInFolder(folder, name).c_str(), 0777) == 0)
            return name;
        if (errno != EEXIST) {
            prompter.tell(systemMessage(errno));
            return {};
        }
    }
    // All 99 names taken: "" with no message.
    return {};
}

} // namespace browser
