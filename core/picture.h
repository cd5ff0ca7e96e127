#pragma once
// The picture record: one packed DIB (file header, 40-byte info header, palette at
// offset 54, bottom-up rows padded to 4 bytes) held in one heap block.
//
// A Picture is a handle to such a block. Copies of a handle share the block, so an
// operation that "returns its argument" simply returns the same handle (same data()),
// and nothing is ever freed twice or leaked. Writing through mutableData() first makes
// the block private to this handle when another handle still shares it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace core {

class Picture {
public:
    Picture() = default;

    // A zero-filled block of the given size, or a null picture when it cannot be had.
    static Picture allocate(size_t bytes);
    // A copy of outside bytes (a BMP file, a clipboard block); no check is made here.
    static Picture fromBytes(std::span<const uint8_t> bytes);

    explicit operator bool() const { return m_block != nullptr; }
    const uint8_t* data() const { return m_block.get(); }
    size_t size() const { return m_size; }
    std::span<const uint8_t> bytes() const { return {m_block.get(), m_size}; }

    // Write access; detaches from other handles sharing the block.
    uint8_t* mutableData();
    std::span<uint8_t> mutableBytes() { return {mutableData(), m_size}; }

    bool sharesBlockWith(const Picture& other) const
    {
        return m_block && m_block == other.m_block;
    }

private:
    Picture(std::shared_ptr<uint8_t[]> block, size_t size) : m_block(std::move(block)), m_size(size) {}

    std::shared_ptr<uint8_t[]> m_block;
    size_t m_size = 0;
};

} // namespace core
