/*
 * Opens a regular file and serves reads by byte offset. Reads larger than half a block go straight
 * to pread; smaller ones are answered from one cached block that starts at the offset of the last
 * miss. The cache fields are mutable so the const read can refill them, which means every read may
 * change shared state.
 */
#include "core/metadata/file_source.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core::metadata {

FileSource::FileSource(const std::string& path)
{
    // Without O_NONBLOCK opening a named pipe would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat status {};
    // Only regular files are kept, and a negative size is refused so the cast to uint64_t below
    // cannot wrap.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
    m_size = uint64_t(status.st_size);
}

FileSource::~FileSource()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// pread may return fewer bytes than asked, so the loop continues from where it stopped. EINTR is
// retried, while 0 (end of file, for instance after the file shrank) or an error fails the read.
bool FileSource::readDirect(uint64_t offset, std::span<uint8_t> out) const
{
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t got = ::pread(m_fd, out.data() + done, out.size() - done, off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += size_t(got);
    }
    return true;
}

bool FileSource::read(uint64_t offset, std::span<uint8_t> out) const
{
    if (m_fd < 0 || !holds(offset, out.size()))
        return false;
    if (out.size() > kBlockSize / 2)
        return readDirect(offset, out);
    // The request is cached when it lies wholly inside the filled part of the block. For example,
    // with the block at 1000 filled with 4096 bytes, a 50-byte read at 5000 has an offset of 4000,
    // and 50 <= 96, so it is served from the block.
    const bool cached = offset >= m_blockStart && offset - m_blockStart <= m_blockFill
                        && out.size() <= m_blockFill - (offset - m_blockStart);
    if (!cached) {
        // The block is limited to what remains of the file; since holds() passed, it still covers
        // the whole request.
        const size_t fill = size_t(std::min<uint64_t>(kBlockSize, m_size - offset));
        // The fill is cleared first, so a failed refill cannot leave the old block counted against
        // the new start.
        m_blockFill = 0;
        if (!readDirect(offset, std::span(m_block).first(fill)))
            return false;
        m_blockStart = offset;
        m_blockFill = fill;
    }
    std::copy_n(m_block.begin() + ptrdiff_t(offset - m_blockStart), out.size(), out.begin());
    return true;
}

} // namespace core::metadata
