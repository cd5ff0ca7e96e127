// One layer record: bounds, channel list, blending, mask, blending ranges, name and the
// additional information blocks that follow them within the record's extra data.
#include "psd/psd_layer_info.h"

#include "psd/psd_descriptor.h"
#include "psd/psd_layer_keys.h"
#include "psd/psd_status.h"

#include <cstring>

namespace psd {

namespace {

constexpr size_t kChannelEntry = 6; // id and data length

bool hasSignature(PsdInput& in)
{
    char signature[4] = {};
    in.read(signature, 4);
    return std::memcmp(signature, "8BIM", 4) == 0;
}

int32_t blendModeOfKey(uint32_t key)
{
    static constexpr uint32_t kKeys[] = {
        fourCC("norm"), fourCC("diss"), fourCC("dark"), fourCC("mul "), fourCC("idiv"), fourCC("lbrn"),
        fourCC("lite"), fourCC("scrn"), fourCC("div "), fourCC("lddg"), fourCC("over"), fourCC("sLit"),
        fourCC("hLit"), fourCC("vLit"), fourCC("lLit"), fourCC("pLit"), fourCC("hMix"), fourCC("diff"),
        fourCC("smud"), fourCC("hue "), fourCC("sat "), fourCC("colr"), fourCC("lum "), fourCC("pass"),
    };
    for (int32_t code = 0; code < int32_t(std::size(kKeys)); ++code)
        if (kKeys[code] == key)
            return code;
    return -3; // kept as the code; not a failure
}

bool isMaskColour(uint8_t value) { return value == 0 || value == 255; }

void setMaskFlags(LayerRecord& layer, uint8_t flags)
{
    layer.maskRelative = flags & 1;
    layer.maskDisabled = flags & 2;
    layer.maskInvert = flags & 4;
}

int readMask(PsdInput& in, LayerRecord& layer)
{
    const uint32_t length = in.u32();
    if (length != 0 && length != 20 && length != 36)
        return kBadValue;
    if (length == 0)
        return kOk;
    layer.mask = readLayerRect(in);
    layer.maskDefaultColour = in.u8();
    if (!isMaskColour(layer.maskDefaultColour))
        return kBadValue;
    setMaskFlags(layer, in.u8());
    if (length == 20) {
        in.skip(2);
        return kOk;
    }
    setMaskFlags(layer, in.u8()); // the real flags
    layer.maskDefaultColour = in.u8(); // the real user mask background
    if (!isMaskColour(layer.maskDefaultColour))
        return kBadValue;
    layer.mask = readLayerRect(in); // the real rectangle
    return kOk;
}

int readBlendingRanges(PsdInput& in, LayerRecord& layer)
{
    const uint32_t length = in.u32();
    for (uint16_t& value : layer.compositeGreyRanges)
        value = in.u16();
    const int64_t entries = (int64_t(length) - 8) / 8;
    if (entries < 1)
        return kNoBlendingRanges;
    in.skip(entries * 8); // source and destination ranges per channel, not kept
    return kOk;
}

void readName(PsdInput& in, LayerRecord& layer)
{
    const uint8_t length = in.u8();
    // with its length byte, the name fills a multiple of four bytes
    const uint32_t field = uint32_t(length) / 4 * 4 + 3;
    layer.name.resize(length);
    layer.name.resize(in.read(layer.name.data(), length));
    in.skip(field - layer.name.size());
}

int readAdditionalInfo(PsdInput& in, LayerRecord& layer, uint64_t extraStart, uint32_t extraLength)
{
    while (in.consumed() - extraStart < extraLength) {
        if (!hasSignature(in))
            return kNoBlockSignature;
        TaggedBlock block;
        block.key = in.u32();
        const uint32_t length = in.u32();
        block.length = uint64_t(length) + (length & 1);
        block.start = in.consumed();
        if (const int status = readLayerKey(in, block, layer); status != kOk)
            return status;
        in.skipToBlockEnd(block.start, block.length);
        if (layer.items.size() >= size_t(LayerRecord::kMaxItems))
            return kBadValue;
    }
    return in.consumed() - extraStart == extraLength ? kOk : kBadValue;
}

} // namespace

LayerRect readLayerRect(PsdInput& in)
{
    LayerRect r;
    r.top = in.s32();
    r.left = in.s32();
    r.bottom = in.s32();
    r.right = in.s32();
    return r;
}

int readLayerRecord(PsdInput& in, LayerRecord& layer)
{
    layer.bounds = readLayerRect(in);
    const int16_t channels = in.s16();
    if (channels < 1)
        return kBadValue;
    // Entries past the file's end would read as zeros, and the blend signature after
    // them could not be there: the same failure, without a list the file cannot hold.
    if (!in.backs(uint64_t(channels), kChannelEntry))
        return kNoBlendSignature;
    layer.channels.resize(size_t(channels));
    for (ChannelInfo& channel : layer.channels) {
        channel.id = in.s16();
        channel.length = in.u32();
    }
    if (!hasSignature(in))
        return kNoBlendSignature;
    layer.blendMode = blendModeOfKey(in.u32());
    layer.opacity = in.u8();
    layer.clipping = in.u8() != 0;
    const uint8_t flags = in.u8();
    layer.protectTransparency = flags & 1;
    layer.visible = !(flags & 2);
    layer.flagBit2 = flags & 4;
    layer.pixelDataIrrelevant = (flags & 8) && (flags & 16);
    uint8_t filler = 0;
    if (in.read(&filler, 1) == 1 && filler != 0)
        return kBadValue;
    const uint32_t extraLength = in.u32();
    if (extraLength < 1)
        return kBadValue;
    const uint64_t extraStart = in.consumed();
    if (const int status = readMask(in, layer); status != kOk)
        return status;
    if (const int status = readBlendingRanges(in, layer); status != kOk)
        return status;
    readName(in, layer);
    return readAdditionalInfo(in, layer, extraStart, extraLength);
}

} // namespace psd
