#pragma once
// Records that every picture operation of the imaging library must refuse with null.

#include "core/dib.h"
#include "support/picture_builders.h"

#include <string>
#include <utility>
#include <vector>

namespace testpic {

inline std::vector<std::pair<std::string, Picture>> damagedRecords()
{
    const Picture good = make(5, 4, 24, {}, [](int x, int y) { return uint32_t(x * 40 + y); });
    auto changed = [&](size_t offset, uint32_t value, bool wide = true) {
        Picture p = Picture::fromBytes(good.bytes());
        if (wide)
            core::writeLe32(p.mutableData() + offset, value);
        else
            core::writeLe16(p.mutableData() + offset, uint16_t(value));
        return p;
    };
    namespace f = core::dib_field;
    return {
        {"null picture", Picture{}},
        {"shorter than the headers", Picture::fromBytes(good.bytes().first(40))},
        {"rows cut short", Picture::fromBytes(good.bytes().first(good.size() - 1))},
        {"no BM mark", changed(f::bfType, 0x4D58, false)},
        {"12-byte header", changed(f::biSize, 12)},
        {"compressed", changed(f::biCompression, 1)},
        {"zero width", changed(f::biWidth, 0)},
        {"top-down rows", changed(f::biHeight, uint32_t(-4))},
        {"depth 3", changed(f::biBitCount, 3, false)},
        {"rows beyond the block", changed(f::bfOffBits, uint32_t(good.size()))},
        {"huge width", changed(f::biWidth, 0x7FFFFFFF)},
    };
}

} // namespace testpic
