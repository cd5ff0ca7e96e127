#include "cutter/document/frame_info_file.h"

#include "base/fd_io.h"
#include "core/pending_file.h"

#include "cutter/document/frame_info_messages.h"
#include "cutter/document/trimora_doc.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cutter {

namespace {

// Closes the descriptor it holds when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now and reports whether the close (which may flush) succeeded.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Reads up to limit bytes; fewer only at the end of the file or on an error.
std::vector<uint8_t> readUpTo(int fd, std::size_t limit)
{
    std::vector<uint8_t> bytes(limit);
    bytes.resize(base::readFully(fd, bytes.data(), limit));
    return bytes;
}

} // namespace

bool StoreFrameInfo(const CTrimoraDoc& doc, const std::string& path, int* error)
{
    // Each failing step leaves errno as its call set it.
    auto failed = [error] {
        if (error)
            *error = errno;
        return false;
    };
    std::vector<FrameInfoRecord> records;
    for (int i = 0; i < kFrameLimit; ++i)
        if (doc.IsFrame(i))
            records.push_back(recordOf(doc.GetFrame(i)));
    const std::vector<uint8_t> bytes = encodeFrameInfo(records);

    // Written whole under a temporary name and then renamed over the old layout, which a
    // failed or cut-off write leaves as it was.
    core::PendingFile pending(path);
    if (!pending.valid())
        return failed();
    FileDescriptor file(::open(pending.temporaryPath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (!file.valid())
        return failed();
    if (!base::writeAll(file.get(), bytes.data(), bytes.size())) {
        const int writeError = errno;
        file.close();
        errno = writeError;
        return failed();
    }
    if (!file.close() || !pending.commit(true))
        return failed();
    return true;
}

RawFrameInfo readRawFrameInfo(const std::string& path, core::Prompter& prompter)
{
    RawFrameInfo raw;
    // Non-blocking so that opening a named pipe returns at once; it is refused below.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (!file.valid() || ::fstat(file.get(), &info) != 0) {
        raw.error = errno;
        return raw;
    }
    if (!S_ISREG(info.st_mode)) {
        raw.error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return raw;
    }

    const std::vector<uint8_t> prefix = readUpTo(file.get(), kFrameInfoPrefixSize);
    FrameInfoContents contents = decodeFrameInfo(prefix, uint64_t(std::max<off_t>(info.st_size, 0)));
    if (!contents.isFrameInfo) {
        prompter.tell(frame_info_text::kNotFrameInfo);
        raw.result = -1;
        return raw;
    }
    raw.result = contents.count;
    raw.records = std::move(contents.records);
    return raw;
}

bool ReadFrameInfo(CTrimoraDoc& doc, const std::string& path, int* error)
{
    core::Prompter& prompter = doc.prompter();
    doc.SaveUndo();
    if (doc.FrameCount() > 0 && prompter.askYesNo(frame_info_text::kClearFramesQuestion))
        doc.ClearFrames();

    const RawFrameInfo raw = readRawFrameInfo(path, prompter);
    if (error)
        *error = raw.error;
    int64_t n = raw.result;
    const int limit = doc.frameLimit();
    if (n + doc.FrameCount() > limit) {
        if (doc.FrameCount() >= limit) {
            prompter.tell(frame_info_text::kTableFull);
            return false;
        }
        if (!prompter.askYesNo(frame_info_text::tooManyFramesQuestion(limit)))
            return false;
        n = limit - doc.FrameCount();
    }
    if (n <= 0)
        return false;

    // A file that ends early (or changed under us) yields only the records really read.
    const std::size_t take = std::min(std::size_t(n), raw.records.size());
    std::size_t read = 0;
    for (; read < take; ++read) {
        const int slot = doc.NewFrame();
        if (slot < 0)
            break;
        const FrameInfoRecord& record = raw.records[read];
        applyRecord(record, doc.GetFrame(slot));
        // Any other state word still stands for a frame: a free slot counted as a frame
        // would break the counters.
        if (record.state == kFrameSelected)
            doc.SelectFrame(slot);
    }
    return read > 0;
}

bool CTrimoraDoc::StoreFrameInfo(const std::string& path) const { return cutter::StoreFrameInfo(*this, path); }

bool CTrimoraDoc::ReadFrameInfo(const std::string& path) { return cutter::ReadFrameInfo(*this, path); }

} // namespace cutter
