#pragma once
// Reading the next picture while the window works on the present one: a picture file read
// on a worker thread through the document's own reader (picture_file_reader.h), for the
// document's next open to take instead of reading the file again.
//
// A read ahead is quiet: it never tells or asks anything. A read that fails, or that has
// anything at all to say (a loader's warning included), is dropped, and the document's
// ordinary open then reads the file and says it, exactly once. A picture read ahead is
// taken only while the file is still the one that was read: the same path, and the same
// device, inode, size and modification time.

#include "cutter/document/picture_file_reader.h"

#include <sys/types.h>

#include <ctime>
#include <future>
#include <memory>
#include <optional>
#include <string>

namespace cutter {

// Which file a path names, and in which state: it is the same file while none of these
// has changed.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    // Empty when the path names nothing that stat can see.
    static std::optional<FileStamp> of(const std::string& path);
    bool operator==(const FileStamp& other) const;
};

// One picture file read ahead.
class ReadAheadPicture {
public:
    // Reads the file as the document would, quietly, with one look for the file (a file
    // that is not there yet is left to the ordinary open and its waits). Null when the
    // read failed or had anything to say, or the file changed while it was read.
    static std::unique_ptr<ReadAheadPicture> read(const std::string& path);

    const std::string& path() const { return m_path; }
    // Whether path names the file that was read, unchanged since.
    bool isCurrentFor(const std::string& path) const;
    // Gives a PNG's record to png (which lets its own record go) and the rest to contents;
    // this object is empty afterwards.
    void handOver(core::CPngLoad& png, PictureFileContents& contents);

private:
    explicit ReadAheadPicture(std::string path);

    std::string m_path;
    FileStamp m_stamp;
    // Set by every text the loaders or the reader would have shown.
    bool m_hadSomethingToSay = false;
    core::CPngLoad m_png;
    PictureFileContents m_contents;
};

// At most one read under way or waiting to be taken. Its destruction waits for a read
// under way and drops it, so it may end anywhere (a stopped run, a closed window).
class PictureReadAhead {
public:
    PictureReadAhead() = default;
    ~PictureReadAhead();
    PictureReadAhead(const PictureReadAhead&) = delete;
    PictureReadAhead& operator=(const PictureReadAhead&) = delete;

    // Starts reading path on a worker thread; a read not taken before is dropped first.
    void start(const std::string& path);
    // Waits for the read to end and hands it over when it was of path; null when nothing
    // of path was read ahead or the read failed. Whatever was read is let go.
    std::unique_ptr<ReadAheadPicture> take(const std::string& path);
    // Waits for a read under way and drops it.
    void drop();

private:
    std::string m_path;
    std::future<std::unique_ptr<ReadAheadPicture>> m_read;
};

} // namespace cutter
