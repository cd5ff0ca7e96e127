#include "psd/psd_input.h"

#include "base/fd_io.h"
#include "psd/psd_status.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace psd {

using base::readFully;

PsdInput::~PsdInput() { close(); }

int PsdInput::open(const char* path)
{
    close();
    m_buffer.reset(new (std::nothrow) uint8_t[kBufferSize]);
    if (!m_buffer)
        return kNoMemory;
    m_fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        return kCannotRead;
    struct stat info;
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(); // folders, pipes and devices are no seekable byte stream
        return kCannotRead;
    }
    const off_t end = ::lseek(m_fd, 0, SEEK_END);
    if (end < 0 || ::lseek(m_fd, 0, SEEK_SET) != 0) {
        close();
        return kCannotRead;
    }
    m_size = uint64_t(end);
    m_consumed = 0;
    m_fill = m_pos = 0;
    return 0;
}

void PsdInput::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_fill = m_pos = 0;
}

void PsdInput::releaseBuffer()
{
    m_buffer.reset();
    m_fill = m_pos = 0;
}

bool PsdInput::refill()
{
    m_pos = 0;
    m_fill = (m_fd >= 0 && m_buffer) ? readFully(m_fd, m_buffer.get(), kBufferSize) : 0;
    return m_fill > 0;
}

void PsdInput::seekTo(uint64_t position)
{
    m_fill = m_pos = 0;
    if (m_fd >= 0 && ::lseek(m_fd, off_t(position), SEEK_SET) < 0)
        position = m_size; // an unseekable position reads as the end of the file
    m_consumed = position;
}

void PsdInput::moveTo(uint64_t position)
{
    position = std::min(position, m_size);
    if (position >= m_consumed)
        skip(int64_t(position - m_consumed));
    else
        seekTo(position);
}

size_t PsdInput::read(void* destination, size_t n)
{
    auto* out = static_cast<uint8_t*>(destination);
    size_t done = std::min(n, m_fill - m_pos);
    if (done > 0)
        std::memcpy(out, m_buffer.get() + m_pos, done);
    m_pos += done;
    const size_t rest = n - done;
    if (rest > 0 && m_fd >= 0) {
        if (rest <= kBufferSize) {
            if (refill()) {
                const size_t take = std::min(rest, m_fill);
                std::memcpy(out + done, m_buffer.get(), take);
                m_pos = take;
                done += take;
            }
        } else {
            done += readFully(m_fd, out + done, rest);
        }
    }
    m_consumed += done;
    return done;
}

size_t PsdInput::readAt(uint64_t position, void* destination, size_t n) const
{
    if (m_fd < 0 || position >= m_size)
        return 0;
    n = size_t(std::min<uint64_t>(n, m_size - position));
    return base::readFullyAt(m_fd, position, static_cast<uint8_t*>(destination), n);
}

int PsdInput::skip(int64_t n)
{
    if (n < 0)
        return kBadValue;
    const uint64_t want = std::min(uint64_t(n), remaining());
    const size_t inBuffer = m_fill - m_pos;
    if (want <= inBuffer) {
        m_pos += size_t(want);
        m_consumed += want;
    } else if (want - inBuffer <= kBufferSize) {
        const size_t rest = size_t(want - inBuffer);
        m_consumed += inBuffer;
        refill();
        const size_t take = std::min(rest, m_fill);
        m_pos = take;
        m_consumed += take;
    } else {
        seekTo(m_consumed + want);
    }
    return 0;
}

void PsdInput::skipToBlockEnd(uint64_t start, uint64_t length)
{
    const uint64_t end = start + length; // both are below 2^63: no wrap
    if (end > m_consumed)
        skip(int64_t(std::min(end - m_consumed, remaining())));
}

uint8_t PsdInput::u8()
{
    uint8_t b = 0;
    return read(&b, 1) == 1 ? b : 0;
}

uint16_t PsdInput::u16()
{
    uint8_t b[2];
    return read(b, 2) == 2 ? uint16_t(b[0] << 8 | b[1]) : 0;
}

uint32_t PsdInput::u32()
{
    uint8_t b[4];
    return read(b, 4) == 4 ? uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3] : 0;
}

float PsdInput::fixed16() { return float(double(s32()) / 65536.0); }

float PsdInput::fixed8_24() { return float(double(s32()) / 16777216.0); }

float PsdInput::f32()
{
    const uint32_t bits = u32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double PsdInput::f64()
{
    uint8_t b[8];
    if (read(b, 8) != 8)
        return 0.0;
    uint64_t bits = 0;
    for (uint8_t byte : b)
        bits = bits << 8 | byte;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace psd
