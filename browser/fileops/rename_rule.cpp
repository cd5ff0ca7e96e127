// The rename command's rule and the rename itself.
#include "browser/fileops/rename_rule.h"

#include "browser/fileops/system_message.h"
#include "browser/view/file_types.h"
#include "browser/view/folder_paths.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace browser {
namespace {

// Only ASCII letters are folded; other bytes, such as UTF-8 in Japanese names, must match exactly.
bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto up = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
        if (up(a[i]) != up(b[i]))
            return false;
    }
    return true;
}

} // namespace

int renameWithoutReplacing(const std::string& from, const std::string& to)
{
    // With RENAME_NOREPLACE the kernel itself refuses with EEXIST when to exists, so nothing can
    // slip in between a check and the rename.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL and ENOSYS are taken to mean the flag or call is not available here; any other error
    // is final.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without the no-replace form: look first (a race with another
    // program remains possible there, as with any check-then-act).
    struct stat existing;
    if (lstat(to.c_str(), &existing) == 0) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(from.c_str(), to.c_str());
}

bool renameKeepsExtension(std::string_view oldName, std::string_view newName, bool isFolder)
{
    // Example: "a.JPG" to "b.jpg" passes, while "a.jpg" to "a.png" is refused.
    return isFolder || equalIgnoringCase(extensionOf(oldName), extensionOf(newName));
}

RenameResult renameItem(const std::string& folder, const std::string& oldName, const std::string& newName,
                        bool isFolder, core::Prompter& prompter)
{
    if (!renameKeepsExtension(oldName, newName, isFolder)) {
        prompter.tell(kExtensionUnchangeable);
        return RenameResult::Refused;
    }
    // An unchanged name succeeds without touching the disk.
    if (newName == oldName)
        return RenameResult::Renamed;
    // Only these names are checked here; any other name the system rejects fails through the
    // rename's own error.
    if (newName.empty() || newName == "." || newName == ".." || newName.find('/') != std::string::npos) {
        prompter.tell(systemMessage(EINVAL));
        return RenameResult::Failed;
    }
    const std::string from = pathInFolder(folder, oldName);
    const std::string to = pathInFolder(folder, newName);
    // A name already taken comes back as EEXIST, so the user sees the system's text for it.
    if (renameWithoutReplacing(from, to) != 0) {
        prompter.tell(systemMessage(errno));
        return RenameResult::Failed;
    }
    return RenameResult::Renamed;
}

} // namespace browser
