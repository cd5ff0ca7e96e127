#include "psd/psd_image_resources.h"

#include "psd/psd_resource_readers.h"
#include "psd/psd_status.h"

namespace psd {

namespace {

constexpr uint16_t kClippingPathName = 2999;

bool isFixedResource(uint16_t id)
{
    switch (id) {
    case 1005: case 1007: case 1008: case 1009: case 1011: case 1024: case 1034:
    case 1037: case 1042: case 1046: case 1047: case 1049: case 1062: case 1064:
    case 10000:
        return true;
    default:
        return false;
    }
}

bool isListResource(uint16_t id)
{
    switch (id) {
    case 1026: case 1032: case 1033: case 1036: case 1038: case 1054: case 1057:
    case 1058: case 1059: case 1060:
        return true;
    default:
        return false;
    }
}

int interpret(PsdInput& in, const ResourceBlock& block, uint16_t channels, PsdResources& out)
{
    const uint16_t id = block.id;
    if (isFixedResource(id))
        return readFixedResource(in, block, out);
    if (isListResource(id))
        return readListResource(in, block, out);
    if (id == 1006 || id == 1045 || id == 1053)
        return readAlphaResource(in, block, channels, out);
    if (id == 1050)
        return readSlices(in, out);
    if (id >= 2000 && id <= 2998)
        return readPath(in, block, out);
    return 0;
}

} // namespace

int readImageResources(PsdInput& in, uint16_t channels, PsdResources& out)
{
    const int32_t length = in.s32();
    if (length <= 0)
        return 0;
    out.globalAngle = 30;
    out.globalAltitude = 30;

    int64_t unaccounted = length;
    while (unaccounted > 0) {
        ResourceBlock block;
        const int64_t blockBytes = readResourceBlockHead(in, block);
        if (blockBytes < 0)
            return kNoResourceSignature;
        unaccounted -= blockBytes;

        // This resource refuses the file whatever it holds, even when empty.
        if (block.id == kClippingPathName)
            return kBadValue;
        if (block.size == 0)
            continue;
        const int status = interpret(in, block, channels, out);
        if (status != 0)
            return status;
        in.skipToBlockEnd(block.start, block.padded);
    }
    return 0;
}

} // namespace psd
