#pragma once
// A file being written: its bytes go to a temporary name in the target's folder, and only
// a complete file is renamed to the target. A file that fails half-way never looks
// like a finished one, and an existing target is replaced only when asked to.

#include <string>

namespace cutter {

class PendingFile {
public:
    // Reserves a fresh temporary name beside target (the file is created empty).
    explicit PendingFile(std::string target);
    // Removes the temporary file unless it was committed.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // False when no temporary file could be created (folder missing or not writable).
    bool valid() const { return !m_temporary.empty(); }
    const std::string& temporaryPath() const { return m_temporary; }
    const std::string& target() const { return m_target; }

    // Renames the temporary file to the target. Without replaceExisting a file that
    // exists at the target by now is kept and the commit fails.
    bool commit(bool replaceExisting);

private:
    std::string m_target;
    std::string m_temporary;
};

// True when anything is at the path, a dangling symbolic link included: writing there
// would replace it.
bool somethingAt(const std::string& path);

} // namespace cutter
