#include "core/picture.h"

#include "core/pixel_block.h"

#include <cstdlib>
#include <cstring>

namespace core {

Picture Picture::allocate(size_t bytes)
{
    if (bytes == 0)
        return {};
    uint8_t* raw = allocateZeroedPixels(bytes);
    if (!raw)
        return {};
    return Picture(std::shared_ptr<uint8_t[]>(raw, [](uint8_t* block) { std::free(block); }), bytes);
}

Picture Picture::fromBytes(std::span<const uint8_t> bytes)
{
    Picture pic = allocate(bytes.size());
    if (pic)
        std::memcpy(pic.m_block.get(), bytes.data(), bytes.size());
    return pic;
}

uint8_t* Picture::mutableData()
{
    if (m_block && m_block.use_count() > 1) {
        Picture own = fromBytes(bytes());
        if (!own)
            return nullptr;
        m_block = std::move(own.m_block);
    }
    return m_block.get();
}

} // namespace core
