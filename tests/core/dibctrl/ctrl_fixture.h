#pragma once
// A CDibCtrl whose reporter records every message, and header access for the tests of
// the picture operations.

#include "core/dib.h"
#include "core/dib_ctrl.h"

#include <string>
#include <vector>

namespace dibctrl_test {

using core::Picture;

struct RecordingCtrl {
    RecordingCtrl()
    {
        ctrl.setReporter([this](std::string_view text) { messages.emplace_back(text); });
    }
    core::CDibCtrl ctrl;
    std::vector<std::string> messages;
};

inline uint32_t field32(const Picture& pic, size_t offset) { return core::readLe32(pic.data() + offset); }
inline uint16_t field16(const Picture& pic, size_t offset) { return core::readLe16(pic.data() + offset); }
inline void poke32(Picture& pic, size_t offset, uint32_t v) { core::writeLe32(pic.mutableData() + offset, v); }
inline void poke16(Picture& pic, size_t offset, uint16_t v) { core::writeLe16(pic.mutableData() + offset, v); }

// Palette entry i of a record as 0x00RRGGBB, read straight from the block.
inline uint32_t paletteColour(const Picture& pic, uint32_t i)
{
    const uint8_t* e = pic.data() + core::kPaletteOffset + 4 * size_t(i);
    return uint32_t(e[0]) | (uint32_t(e[1]) << 8) | (uint32_t(e[2]) << 16);
}

} // namespace dibctrl_test
