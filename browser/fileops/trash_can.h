#pragma once
// Deleting to the desktop's trash, as the freedesktop trash specification lays it out: a
// file of the home's file system goes to the home trash ($XDG_DATA_HOME/Trash, else
// ~/.local/share/Trash), made with its files/ and info/ folders when missing; a file of
// another file system goes to that file system's own trash ($topdir/.Trash/$uid or
// $topdir/.Trash-$uid). A file never goes anywhere else: when no trash can take it, the
// caller asks whether to delete it for good.

#include <string>

namespace browser {

enum class TrashResult {
    Trashed,   // in the trash, with its info file
    NoTrash,   // no trash can take it: it is where it was
    Failed,    // the move itself failed: it is where it was (error says why)
};

struct TrashOutcome {
    TrashResult result = TrashResult::Failed;
    int error = 0; // errno when not Trashed
};

// Moves the file or folder at the absolute path to the trash.
TrashOutcome MoveToTrash(const std::string& path);

// Removes the file or folder (with everything in it; links are removed, never followed).
// 0, or the errno of the first failure.
int DeleteForGood(const std::string& path);

} // namespace browser
