#include "psd/psd_layer_section.h"

#include "psd/psd_channel_data.h"
#include "psd/psd_descriptor.h"
#include "psd/psd_layer_info.h"
#include "psd/psd_patterns.h"
#include "psd/psd_status.h"

#include <cstring>

namespace psd {

namespace {

constexpr int64_t kTaggedBlockMinimum = 12; // signature, key and length

void readGlobalLayerMask(PsdInput& in, GlobalLayerMask& out)
{
    const uint32_t length = in.u32();
    if (length == 0)
        return;
    const uint64_t start = in.consumed();
    out.colourSpace = in.u16();
    for (int8_t& component : out.colour)
        component = int8_t(in.u16() >> 8);
    out.opacity = in.u16();
    out.kind = in.u8();
    in.skipToBlockEnd(start, length);
}

// Patterns one after another while the block holds at least a pattern's length; the
// section's status is the last pattern's result.
int readPatternBlock(PsdInput& in, const PsdHeader& header, ChannelScratch& scratch, uint64_t start,
                     uint64_t length, PsdLayers& out, int status)
{
    while (int64_t(start + length) - int64_t(in.consumed()) >= 4) {
        const uint64_t before = in.consumed();
        status = readPattern(in, header, scratch, out.patterns);
        if (in.consumed() == before)
            break;
    }
    return status;
}

} // namespace

int readLayerAndMaskInfo(PsdInput& in, const PsdHeader& header, PsdLayers& out)
{
    const int32_t length = in.s32();
    if (length <= 0) // also a short read: the file has no layer data
        return kOk;
    const uint64_t start = in.consumed();
    const uint64_t end = start + uint64_t(length);
    ChannelScratch scratch;
    if (const int status = readLayerInfo(in, header, scratch, out); status != kOk)
        return status;
    scratch.release();
    readGlobalLayerMask(in, out.globalMask);

    int status = kOk;
    while (int64_t(end) - int64_t(in.consumed()) > kTaggedBlockMinimum) {
        char signature[4] = {};
        in.read(signature, 4);
        if (std::memcmp(signature, "8BIM", 4) != 0)
            break;
        const uint32_t key = in.u32();
        if (key == fourCC("Lr16")) {
            status = readLayerInfo(in, header, scratch, out);
            continue;
        }
        const uint32_t blockLength = in.u32();
        const uint64_t blockStart = in.consumed();
        if ((key == fourCC("Patt") || key == fourCC("Pat2")) && blockLength >= 4)
            status = readPatternBlock(in, header, scratch, blockStart, blockLength, out, status);
        in.skipToBlockEnd(blockStart, blockLength);
    }
    // The image data begins at the declared end, also when a damaged part read past it.
    in.moveTo(end);
    return status;
}

} // namespace psd
