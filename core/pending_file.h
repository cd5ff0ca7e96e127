#pragma once
// A file being written: its bytes go to a temporary name in the target's folder, and only
// a complete file is renamed to the target (flushed to the disk first where it may
// replace one). A file that fails half-way never looks like a finished one, whatever was
// at the target stays byte for byte until the rename, and an existing target is replaced
// only when asked to. Every writer of a user's file goes through it: pictures, cut-outs,
// frame layouts, catalogs.

#include <string>
#include <string_view>

namespace core {

class PendingFile {
public:
    // Reserves a fresh temporary name beside target (the file is created empty, with the
    // permissions a new file of the user gets).
    explicit PendingFile(std::string target);
    // Removes the temporary file unless it was committed.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // False when no temporary file could be created (folder missing or not writable).
    bool valid() const { return !m_temporary.empty(); }
    const std::string& temporaryPath() const { return m_temporary; }
    const std::string& target() const { return m_target; }

    // Renames the temporary file to the target. With replaceExisting the file and then
    // the folder are flushed to the disk around the rename; without it a file that exists
    // at the target by now is kept and the commit fails. False when the flush or the
    // rename failed; the target is then untouched.
    bool commit(bool replaceExisting);

private:
    std::string m_target;
    std::string m_temporary;
};

// The start of every temporary name PendingFile gives for a file named name, so that a
// folder listing can leave such names out.
std::string pendingPrefixFor(std::string_view name);

// True when anything is at the path, a dangling symbolic link included: writing there
// would replace it.
bool somethingAt(const std::string& path);

} // namespace core
