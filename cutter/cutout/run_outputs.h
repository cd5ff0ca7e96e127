#pragma once
// The files one run has written (a batch, a conversion, a command-line cut or
// conversion), so that the run never replaces its own output: a later picture or frame
// whose output is a file the run already wrote is a name clash, and fails, whatever the
// overwrite setting says about files that were there before the run.
//
// A file is known by its path as the run built it and by its identity on the disk, so
// another spelling of the same file (a name differing only in case on a file system that
// ignores case, a link) is caught too. Shared by the threads of a run.

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>

namespace cutter {

class RunOutputs {
public:
    // Who wrote the file at path in this run ("a.jpg", "frame 2 of a.jpg"); empty when
    // the run did not write it.
    std::string writerOf(const std::string& path) const;
    // The file at path was just written by writer.
    void noteWritten(const std::string& path, std::string writer);
    // The file the run wrote at path was taken away again (the picture it came from
    // turned out damaged): a later writer may write there.
    void forget(const std::string& path);

    // "o/a.jpg: a.bmp gives the same name as a.jpg": path, the writer that clashes, the
    // writer of the file already there.
    static std::string clashText(std::string_view path, std::string_view writer, std::string_view earlier);

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_writerByPath;
    // The path each written file was written at, by its identity on the disk.
    std::map<std::pair<dev_t, ino_t>, std::string> m_pathByFile;
};

// The name of a file without its folder, as runs name the pictures they read.
std::string_view fileNameOf(std::string_view path);

// "frame 2 of a.jpg": the frame in slot index of the picture at path, counted from 1.
std::string frameWriterName(int index, std::string_view picturePath);

} // namespace cutter
