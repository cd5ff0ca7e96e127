#include "psd/psd_colour_mode_data.h"

#include "psd/psd_status.h"

#include <new>

namespace psd {

int readColourModeData(PsdInput& in, std::vector<uint32_t>& palette)
{
    const int32_t length = in.s32();
    if (length <= 0)
        return 0;
    const size_t entries = size_t(length) / 3;
    if (!in.backs(entries, 3))
        return kNoMemory;
    std::vector<uint8_t> planes(entries * 3);
    in.read(planes.data(), planes.size()); // a short read leaves zeros
    palette.resize(entries);
    for (size_t i = 0; i < entries; ++i)
        palette[i] = 0xFF000000u | uint32_t(planes[i]) << 16 | uint32_t(planes[entries + i]) << 8
                     | planes[2 * entries + i];
    in.skip(length % 3);
    return 0;
}

} // namespace psd
