#pragma once
// Buffered big-endian reading of a PSD file while it is being opened.
//
// Small reads go through a 4096-byte buffer; reads and skips longer than that go to the
// file directly, so a large document is parsed without copying what it skips. The
// consumed count is the logical file position; it never runs past the file's end.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace psd {

class PsdInput {
public:
    static constexpr size_t kBufferSize = 4096;

    PsdInput() = default;
    ~PsdInput();
    PsdInput(const PsdInput&) = delete;
    PsdInput& operator=(const PsdInput&) = delete;

    // 0, or -2 when the file cannot be opened for reading, -4 without memory for the buffer.
    int open(const char* path);
    void close();
    // The buffer is no longer needed once the image data is held.
    void releaseBuffer();

    uint64_t size() const { return m_size; }
    uint64_t consumed() const { return m_consumed; }
    uint64_t remaining() const { return m_size - m_consumed; }
    // True when count items of bytesEach bytes could still be in the file: no record
    // list, string or block is allocated beyond what the file can back.
    bool backs(uint64_t count, uint64_t bytesEach) const
    {
        return bytesEach == 0 || count <= remaining() / bytesEach;
    }

    // Delivers up to n bytes; fewer only at the end of the file.
    size_t read(void* destination, size_t n);
    // Up to n bytes from a position, leaving the reading position where it is: for parts
    // of the file visited in another order than they are stored.
    size_t readAt(uint64_t position, void* destination, size_t n) const;
    // -3 for a negative count (nothing moves); 0 otherwise, also when the end is reached.
    int skip(int64_t n);
    // Goes to a position, back or forth (the file's end at most): where a section that
    // its parse ran past declares its end.
    void moveTo(uint64_t position);
    // Passes over a Unicode string (32-bit count, then the UTF-16 units).
    void skipUnicode() { skip(int64_t(u32()) * 2); }
    // Moves on to start + length, the end of a block; nothing when the parse is already past it.
    void skipToBlockEnd(uint64_t start, uint64_t length);

    // The value, or 0 when fewer bytes than needed arrive.
    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    int16_t s16() { return int16_t(u16()); }
    int32_t s32() { return int32_t(u32()); }
    float fixed16();   // signed 16.16
    float fixed8_24(); // signed 8.24
    float f32();
    double f64();

private:
    bool refill();
    void seekTo(uint64_t position);

    int m_fd = -1;
    std::unique_ptr<uint8_t[]> m_buffer;
    size_t m_fill = 0;     // bytes in the buffer
    size_t m_pos = 0;      // next unread byte in the buffer
    uint64_t m_size = 0;
    uint64_t m_consumed = 0;
};

} // namespace psd
