// Shortcuts as symbolic links named "*.lnk".
#include "browser/fileops/shortcut_maker.h"

#include "browser/fileops/file_transfer.h"
#include "browser/view/folder_paths.h"

#include <unistd.h>

namespace browser {

int makeShortcuts(const std::vector<std::string>& targets, const std::string& destination,
                  core::Prompter& prompter)
{
    int made = 0;
    for (const std::string& target : targets) {
        // The link takes the target's last path part with ".lnk" added.
        const std::string link = pathInFolder(destination, lastPathPart(target)) + ".lnk";
        // symlink stores the target as given and fails rather than replace an existing name.
        if (symlink(target.c_str(), link.c_str()) == 0)
            ++made;
        else
            prompter.tell(withPath(kShortcutFailedText, link));
    }
    return made;
}

} // namespace browser
