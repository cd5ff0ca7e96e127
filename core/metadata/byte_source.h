#pragma once
// Bytes read by position, from memory or from a file, every read checked against what
// the source holds. The metadata readers use it to follow offsets found in the bytes
// themselves, so no offset is trusted before the read has checked it.

#include <algorithm>
#include <cstdint>
#include <span>

namespace core::metadata {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual uint64_t size() const = 0;
    // Fills out with the bytes at offset; false (out unspecified) when they are not all
    // there.
    virtual bool read(uint64_t offset, std::span<uint8_t> out) const = 0;

    bool holds(uint64_t offset, uint64_t length) const
    {
        return offset <= size() && length <= size() - offset;
    }
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    uint64_t size() const override { return m_bytes.size(); }
    bool read(uint64_t offset, std::span<uint8_t> out) const override;

private:
    std::span<const uint8_t> m_bytes;
};

inline bool MemorySource::read(uint64_t offset, std::span<uint8_t> out) const
{
    if (!holds(offset, out.size()))
        return false;
    std::copy_n(m_bytes.begin() + ptrdiff_t(offset), out.size(), out.begin());
    return true;
}

} // namespace core::metadata
