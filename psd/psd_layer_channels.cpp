// A layer's channel data: every channel decoded and checked, then the layer's channel
// ids checked against the document's colour mode. The decoded pixels are not kept.
#include "psd/psd_layer_info.h"

#include "psd/psd_status.h"

#include <algorithm>

namespace psd {

namespace {

// The user mask channel id; it is also the lowest channel id accepted, so e.g. -3 is refused.
constexpr int16_t kUserMask = -2;
constexpr int16_t kLowestChannelId = -2;

enum ColourMode : uint32_t { kBitmap = 0, kGrey = 1, kIndexed = 2, kRgb = 3, kCmyk = 4, kMultichannel = 7, kDuotone = 8, kLab = 9 };

// Any mode not listed, such as 5 or 6, never supports layers, whatever the depth.
bool layersSupported(uint32_t mode, int depth)
{
    switch (mode) {
    case kBitmap: return depth == 1;
    case kIndexed:
    case kMultichannel: return depth == 8;
    case kGrey:
    case kDuotone:
    case kRgb:
    case kCmyk:
    case kLab: return depth == 8 || depth == 16;
    default: return false;
    }
}

// The colour channels a layer of the mode carries: all of 0 to count - 1, no other.
int colourChannels(uint32_t mode)
{
    switch (mode) {
    case kRgb:
    case kMultichannel:
    case kLab: return 3;
    case kCmyk: return 4;
    default: return 1;
    }
}

bool channelsFitMode(const LayerRecord& layer, uint32_t mode)
{
    const int count = colourChannels(mode);
    uint32_t present = 0;
    for (const ChannelInfo& channel : layer.channels) {
        // Negative ids (masks and transparency) pass without setting a bit; a colour id at or
        // above the count fails at once.
        if (channel.id >= count)
            return false;
        if (channel.id >= 0)
            present |= 1u << channel.id;
    }
    // E.g. RGB needs ids 0, 1 and 2: present must equal (1 << 3) - 1 = 7, and repeated ids still
    // count once.
    return present == (1u << count) - 1;
}

void skipChannels(PsdInput& in, const LayerRecord& layer)
{
    for (const ChannelInfo& channel : layer.channels)
        in.skip(channel.length);
}

} // namespace

int readLayerChannels(PsdInput& in, const PsdHeader& header, ChannelScratch& scratch, const LayerRecord& layer)
{
    const int depth = header.depth;
    // Other depths fail before any channel data is read.
    if (depth != 1 && depth != 8 && depth != 16)
        return kBadValue;
    const int64_t width = layer.bounds.width(), height = layer.bounds.height();
    const int64_t plane = planeBytes(width, height, depth);
    // At depth 1 the mask plane counts as empty.
    const int64_t maskPlane = depth == 1 ? 0 : planeBytes(layer.mask.width(), layer.mask.height(), depth);
    if (std::max(plane, maskPlane) <= 0) { // no pixels and no mask: nothing to check
        skipChannels(in, layer);
        return kOk;
    }
    for (const ChannelInfo& channel : layer.channels) {
        if (channel.id < kLowestChannelId)
            return kBadValue;
        const bool mask = channel.id == kUserMask;
        const int64_t size = mask ? maskPlane : plane;
        const uint16_t compression = in.u16();
        // Channels shorter than 3 bytes are not loaded or decoded.
        if (channel.length < 3)
            continue;
        // The channel's bytes after its two-byte compression word are loaded into scratch.
        if (const int status = scratch.read(in, channel.length - 2); status != kOk)
            return status;
        if (size < 0 && compression == 1)
            return kBadValue; // no decoded total can be negative
        PlaneShape shape;
        // Negative sizes and row counts are clamped to 0 before the shape is built.
        shape.size = uint64_t(std::max<int64_t>(size, 0));
        shape.rows = uint64_t(std::max<int64_t>(mask ? layer.mask.height() : height, 0));
        shape.depth = depth;
        if (const int status = checkChannelData(compression, scratch.data(), scratch.size(), shape); status != kOk)
            return status;
    }
    // The mode check applies only when the bounds hold pixels; e.g. a layer with empty bounds and
    // only a mask passes it.
    const bool hasPixels = planeBytes(width, height, 8) > 0;
    if (hasPixels && !(layersSupported(header.mode, depth) && channelsFitMode(layer, header.mode)))
        return kBadValue;
    return kOk;
}

} // namespace psd
