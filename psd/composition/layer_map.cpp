#include "psd/composition/layer_map.h"

#include "psd/psd_descriptor.h"
#include "psd/psd_layer_info.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>

namespace psd::composition {

namespace {

constexpr uint16_t kMaxLayerChannels = 56;
// The smallest record: bounds, channel count, blend signature and key, four bytes of
// opacity and flags, and the extra data length.
constexpr uint64_t kSmallestRecord = 34;

bool isSignature(const char (&signature)[4])
{
    return std::memcmp(signature, "8BIM", 4) == 0 || std::memcmp(signature, "8B64", 4) == 0;
}

bool readSignature(PsdInput& in)
{
    char signature[4] = {};
    return in.read(signature, 4) == 4 && isSignature(signature);
}

// Lengths of large documents take eight bytes where ordinary ones take four.
uint64_t readLength(PsdInput& in, bool large)
{
    const uint64_t high = in.u32();
    return large ? high << 32 | in.u32() : high;
}

// Keys whose block length a large document writes in eight bytes.
bool hasLongLength(uint32_t key)
{
    static constexpr uint32_t kKeys[] = {
        fourCC("LMsk"), fourCC("Lr16"), fourCC("Lr32"), fourCC("Layr"), fourCC("Mt16"), fourCC("Mt32"), fourCC("Mtrn"),
        fourCC("Alph"), fourCC("FMsk"), fourCC("lnk2"), fourCC("FEid"), fourCC("FXid"), fourCC("PxSD"),
    };
    return std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
}

bool isAdjustmentKey(uint32_t key)
{
    static constexpr uint32_t kKeys[] = {
        fourCC("levl"), fourCC("curv"), fourCC("brit"), fourCC("blnc"), fourCC("hue "), fourCC("hue2"),
        fourCC("selc"), fourCC("thrs"), fourCC("nvrt"), fourCC("post"), fourCC("mixr"), fourCC("grdm"),
        fourCC("phfl"), fourCC("expA"), fourCC("vibA"), fourCC("clrL"), fourCC("blwh"),
    };
    return std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
}

// The mask data: the user mask, optional mask parameters, and with a vector mask beside
// it the real user mask.
void readMasks(PsdInput& in, MappedLayer& layer)
{
    const uint32_t length = in.u32();
    const uint64_t start = in.consumed();
    if (length >= 18) {
        layer.userMask.rect = readLayerRect(in);
        layer.userMask.background = in.u8();
        const uint8_t flags = in.u8();
        layer.userMask.disabled = flags & 2;
        if (flags & 16) { // parameters: densities of one byte, feathers of eight
            const uint8_t parameters = in.u8();
            in.skip((parameters & 1 ? 1 : 0) + (parameters & 2 ? 8 : 0) + (parameters & 4 ? 1 : 0)
                    + (parameters & 8 ? 8 : 0));
        }
        if (length > 20 && start + length - in.consumed() >= 18) {
            layer.realMask.disabled = in.u8() & 2;
            layer.realMask.background = in.u8();
            layer.realMask.rect = readLayerRect(in);
        }
    }
    in.moveTo(start + length);
}

void readDivider(PsdInput& in, uint64_t length, MappedLayer& layer)
{
    const uint32_t type = in.u32();
    if (type == 1 || type == 2)
        layer.divider = Divider::Folder;
    else if (type == 3)
        layer.divider = Divider::FolderEnd;
    if (length >= 12 && readSignature(in))
        layer.blendKey = in.u32(); // a folder's own blend mode, pass-through among them
}

void readAdditionalInfo(PsdInput& in, bool large, uint64_t end, MappedLayer& layer)
{
    while (in.consumed() + 12 <= end) {
        if (!readSignature(in))
            return;
        const uint32_t key = in.u32();
        uint64_t length = readLength(in, large && hasLongLength(key));
        length += length & 1;
        const uint64_t start = in.consumed();
        if (key == fourCC("lsct") || key == fourCC("lsdk"))
            readDivider(in, length, layer);
        else if (key == fourCC("iOpa"))
            layer.fillOpacity = in.u8();
        else if (isAdjustmentKey(key))
            layer.adjustment = true;
        if (length > end - std::min(end, start))
            return;
        in.moveTo(start + length);
    }
}

bool readRecord(PsdInput& in, bool large, MappedLayer& layer)
{
    layer.bounds = readLayerRect(in);
    const uint16_t channels = in.u16();
    const uint64_t entry = large ? 10 : 6;
    if (channels > kMaxLayerChannels || !in.backs(channels, entry))
        return false;
    layer.channels.resize(channels);
    for (ChannelSpan& channel : layer.channels) {
        channel.id = in.s16();
        channel.length = readLength(in, large);
    }
    if (!readSignature(in))
        return false;
    layer.blendKey = in.u32();
    layer.opacity = in.u8();
    layer.clipping = in.u8() != 0;
    layer.visible = !(in.u8() & 2);
    in.u8(); // filler
    const uint64_t extraLength = in.u32();
    const uint64_t extraStart = in.consumed();
    if (extraLength > in.remaining())
        return false;
    const uint64_t extraEnd = extraStart + extraLength;
    readMasks(in, layer);
    in.skip(in.u32()); // blending ranges
    const uint8_t nameLength = in.u8();
    in.skip(nameLength / 4 * 4 + 3); // with its length byte, the name fills a multiple of four
    readAdditionalInfo(in, large, extraEnd, layer);
    in.moveTo(extraEnd);
    return true;
}

// The layer information structure at the input's position (its length field): records,
// then the channel data in the same order.
void readLayerInfo(PsdInput& in, bool large, LayerMap& out)
{
    const uint64_t length = readLength(in, large);
    if (length == 0)
        return;
    const int16_t count = in.s16();
    out.negativeCount = count < 0;
    const uint32_t layers = uint32_t(std::abs(int32_t(count)));
    if (!in.backs(layers, kSmallestRecord))
        return;
    std::vector<MappedLayer> read;
    read.reserve(layers);
    for (uint32_t i = 0; i < layers; ++i) {
        MappedLayer layer;
        if (!readRecord(in, large, layer))
            return; // the channel data cannot be found without every record before it
        read.push_back(std::move(layer));
    }
    uint64_t at = in.consumed();
    for (MappedLayer& layer : read)
        for (ChannelSpan& channel : layer.channels) {
            channel.offset = at;
            at += std::min(channel.length, in.size()); // never wraps: both stay below 2^63
        }
    out.layers = std::move(read);
}

// Walks the section to its layer information: the first structure, or when that is
// empty the 16-bit one among the section's tagged blocks. The input stands at its
// length field when true is returned.
bool findLayerInfo(PsdInput& in, const PsdHeader& header, uint64_t sectionStart)
{
    const bool large = header.version == 2;
    in.moveTo(sectionStart);
    const uint64_t sectionLength = readLength(in, large);
    const uint64_t start = in.consumed();
    const uint64_t end = start + std::min(sectionLength, in.remaining());
    if (sectionLength == 0)
        return false;
    const uint64_t infoLength = readLength(in, large);
    if (infoLength > end - std::min(end, in.consumed()))
        return false; // more than its section holds: damaged
    if (infoLength > 0 && in.u16() != 0) {
        in.moveTo(start);
        return true;
    }
    in.moveTo(start + (large ? 8 : 4) + std::min(infoLength + (infoLength & 1), in.size()));
    in.skip(in.u32()); // the global layer mask
    while (in.consumed() + 12 <= end) {
        if (!readSignature(in))
            return false;
        const uint32_t key = in.u32();
        if (key == fourCC("Lr16") && header.depth == 16)
            return true;
        const uint64_t length = readLength(in, large && hasLongLength(key));
        // the section's own blocks are padded to four bytes
        in.moveTo(in.consumed() + std::min((length + 3) / 4 * 4, in.remaining()));
    }
    return false;
}

} // namespace

const ChannelSpan* MappedLayer::channel(int16_t id) const
{
    for (const ChannelSpan& c : channels)
        if (c.id == id)
            return &c;
    return nullptr;
}

bool readLayerMap(PsdInput& in, const PsdHeader& header, uint64_t sectionStart, LayerMap& out)
{
    out = {};
    if (!findLayerInfo(in, header, sectionStart))
        return false;
    readLayerInfo(in, header.version == 2, out);
    return !out.layers.empty();
}

LayerCount layerCountOf(PsdInput& in, const PsdHeader& header, uint64_t sectionStart)
{
    if (!findLayerInfo(in, header, sectionStart))
        return LayerCount::None;
    readLength(in, header.version == 2);
    const int16_t count = in.s16();
    return count < 0 ? LayerCount::Negative : count > 0 ? LayerCount::Positive : LayerCount::None;
}

} // namespace psd::composition
