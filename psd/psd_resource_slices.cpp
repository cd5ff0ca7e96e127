// Resource 1050: the document's slices (the version 6 layout).
#include "psd/psd_resource_readers.h"

#include "psd/psd_status.h"

namespace psd {

namespace {

constexpr uint32_t kSlicesVersion = 6;
// The fewest bytes one slice can take: twelve 32-bit values, six empty Unicode strings,
// the cell-text flag and four colour bytes.
constexpr uint64_t kSmallestSlice = 12 * 4 + 6 * 4 + 1 + 4;

void readSlice(PsdInput& in, Slice& slice)
{
    slice.id = in.s32();
    slice.groupId = in.s32();
    slice.origin = in.s32();
    if (slice.origin == 1)
        slice.layerId = in.s32();
    in.skipUnicode(); // name
    slice.type = in.s32();
    slice.left = in.s32();
    slice.top = in.s32();
    slice.right = in.s32();
    slice.bottom = in.s32();
    for (int i = 0; i < 4; ++i)
        in.skipUnicode(); // URL, target, message, alt tag
    slice.cellTextIsHtml = in.u8() != 0;
    in.skipUnicode(); // cell text
    slice.horizontalAlignment = in.s32();
    slice.verticalAlignment = in.s32();
    slice.alpha = in.u8();
    slice.red = in.u8();
    slice.green = in.u8();
    slice.blue = in.u8();
}

} // namespace

int readSlices(PsdInput& in, PsdResources& out)
{
    out.sliceVersion = in.u32();
    out.hasSlices = true;
    if (out.sliceVersion != kSlicesVersion)
        return kBadValue;
    for (int32_t& edge : out.sliceBounds)
        edge = in.s32();
    in.skipUnicode(); // group name
    const uint32_t count = in.u32();
    if (!in.backs(count, kSmallestSlice))
        return kNoMemory;
    out.slices.assign(count, Slice{});
    for (Slice& slice : out.slices)
        readSlice(in, slice);
    return 0;
}

} // namespace psd
