#pragma once
// A file being written. Its bytes go to an unnamed file in the target's folder (O_TMPFILE)
// that gets the target's name only when complete, so a writer that is killed or runs out
// of disk leaves nothing behind. Where the file system has no unnamed files, a hidden
// part file beside the target takes its place (core/part_files.h), and every writer
// removes the part files that dead writers left in the folder it writes to. Either way a
// file that fails half-way never looks like a finished one, whatever was at the target
// stays byte for byte until the whole new file takes its name, and an existing target is
// replaced only when asked to. Every writer of a user's file goes through it: pictures,
// cut-outs, conversions, frame layouts, catalogs, thumbnails.

#include <string>
#include <string_view>

namespace core {

class PendingFile {
public:
    enum class Form {
        Unnamed,  // an unnamed file where the file system has them, else a part file
        PartFile, // a part file whatever the file system has (what file systems without
                  // unnamed files get)
    };

    // Makes the file to write in the target's folder, empty, with the permissions a new
    // file of the user gets.
    explicit PendingFile(std::string target, Form form = Form::Unnamed);
    // Drops the file unless it was committed.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // False when no file could be made (folder missing or not writable; errno says why).
    bool valid() const { return !m_temporary.empty(); }
    // The path writers open to fill the file (a /proc path of the unnamed file, or the
    // part file); it is there until commit or destruction.
    const std::string& temporaryPath() const { return m_temporary; }
    const std::string& target() const { return m_target; }
    // True when the file is a part file with a name in the folder.
    bool named() const { return !m_partPath.empty(); }

    // Gives the file the target's name. With replaceExisting the file and then the folder
    // are flushed to the disk around it and a file at the target is replaced whole;
    // without it a file that exists at the target by now is kept and the commit fails.
    // False when the flush or the naming failed (errno says why, also after the file is
    // destroyed); the target is then untouched.
    bool commit(bool replaceExisting);

private:
    bool makeUnnamed(const std::string& folder);
    bool makePartFile(const std::string& folder);
    bool commitUnnamed(bool replaceExisting);
    bool commitPartFile(bool replaceExisting);
    void drop();

    std::string m_target;
    std::string m_temporary;
    std::string m_partPath;
    // Held open while the file is written: an unnamed file lives as long as it is open,
    // and a part file is locked through it so that no one takes it for a dead writer's.
    int m_fd = -1;
};

// True when anything is at the path, a dangling symbolic link included: writing there
// would replace it.
bool somethingAt(const std::string& path);

} // namespace core
