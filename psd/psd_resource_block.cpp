#include "psd/psd_resource_block.h"

#include <cstring>

namespace psd {

int64_t readResourceBlockHead(PsdInput& in, ResourceBlock& block)
{
    char signature[4] = {};
    in.read(signature, 4);
    if (std::memcmp(signature, "8BIM", 4) != 0)
        return -1;
    block.id = in.u16();
    const uint8_t nameLength = in.u8();
    // the length byte and the name together take an even count of bytes
    const uint32_t nameRest = (nameLength & 1) ? nameLength : nameLength + 1u;
    in.skip(nameRest);
    block.size = in.u32();
    block.padded = uint64_t(block.size) + (block.size & 1u);
    block.start = in.consumed();
    return int64_t(4 + 2 + 1 + nameRest + 4 + block.padded);
}

} // namespace psd
