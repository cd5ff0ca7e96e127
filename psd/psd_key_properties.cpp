// Layer property keys: they set values of the layer record and add no item.
#include "psd/psd_layer_keys.h"

#include "psd/psd_descriptor.h"
#include "psd/psd_status.h"

#include <algorithm>
#include <cstring>

namespace psd {

namespace {

int readUnicodeName(PsdInput& in, const TaggedBlock&, LayerRecord&)
{
    // The name is skipped, so this key sets no field of the record.
    in.skipUnicode();
    return kOk;
}

int readLayerId(PsdInput& in, const TaggedBlock&, LayerRecord& layer)
{
    layer.layerId = in.s32();
    return kOk;
}

int readLayerVersion(PsdInput& in, const TaggedBlock&, LayerRecord& layer)
{
    layer.layerVersion = in.s32();
    return kOk;
}

int readNameSource(PsdInput& in, const TaggedBlock&, LayerRecord& layer)
{
    layer.nameSource = in.u32();
    return kOk;
}

int readSectionDivider(PsdInput& in, const TaggedBlock& block, LayerRecord& layer)
{
    // Types 1 and 2 set kind 2, type 3 sets kind 1; any other type leaves the kind as it was.
    layer.sectionType = in.s32();
    if (layer.sectionType == 1 || layer.sectionType == 2)
        layer.kind = 2;
    else if (layer.sectionType == 3)
        layer.kind = 1;
    // Only a 12-byte block carries a signature and blend key after the type; the key is stored as
    // its raw four bytes, not mapped through a blend mode table.
    if (block.length == 12) {
        char signature[4] = {};
        in.read(signature, 4);
        if (std::memcmp(signature, "8BIM", 4) != 0)
            return kSectionDividerSignature;
        layer.sectionBlendMode = int32_t(in.u32());
    }
    return kOk;
}

int readProtection(PsdInput& in, const TaggedBlock&, LayerRecord& layer)
{
    layer.protectionFlags = in.u32();
    return kOk;
}

int readColourLabel(PsdInput& in, const TaggedBlock&, LayerRecord& layer)
{
    // All eight bytes are consumed, but only the first three land in colourLabel.
    uint8_t bytes[8] = {};
    in.read(bytes, 8);
    std::copy(bytes, bytes + 3, layer.colourLabel.begin());
    return kOk;
}

// The one-byte properties, each followed by three bytes of padding.
template <typename Store>
int readFlagByte(PsdInput& in, Store store)
{
    // The store runs before the padding is skipped, so the value is set even if the padding is cut
    // short by the file's end.
    store(in.u8());
    in.skip(3);
    return kOk;
}

int readBlendClipped(PsdInput& in, const TaggedBlock&, LayerRecord& l)
{
    return readFlagByte(in, [&](uint8_t v) { l.blendClippedElements = v != 0; });
}
int readBlendInterior(PsdInput& in, const TaggedBlock&, LayerRecord& l)
{
    return readFlagByte(in, [&](uint8_t v) { l.blendInteriorElements = v != 0; });
}
int readKnockout(PsdInput& in, const TaggedBlock&, LayerRecord& l)
{
    return readFlagByte(in, [&](uint8_t v) { l.knockout = v != 0; });
}
int readFillOpacity(PsdInput& in, const TaggedBlock&, LayerRecord& l)
{
    // Fill opacity keeps the byte as it is, 0 to 255; the other flag keys store true for any
    // nonzero byte.
    return readFlagByte(in, [&](uint8_t v) { l.fillOpacity = v; });
}
int readTransparencyShapes(PsdInput& in, const TaggedBlock&, LayerRecord& l)
{
    return readFlagByte(in, [&](uint8_t v) { l.transparencyShapesLayer = v != 0; });
}
int readLayerMaskHidesEffects(PsdInput& in, const TaggedBlock&, LayerRecord& l)
{
    return readFlagByte(in, [&](uint8_t v) { l.layerMaskHidesEffects = v != 0; });
}
int readVectorMaskHidesEffects(PsdInput& in, const TaggedBlock&, LayerRecord& l)
{
    return readFlagByte(in, [&](uint8_t v) { l.vectorMaskHidesEffects = v != 0; });
}

int readBlendingRestrictions(PsdInput& in, const TaggedBlock& block, LayerRecord& layer)
{
    // Each id takes four bytes; e.g. a length of 400 gives 100 ids, and any odd leftover byte is
    // left for the block skip.
    const uint64_t count = block.length / 4;
    // Ids past the file's end read as 0; one such read stands for all of them.
    const uint64_t backed = std::min<uint64_t>(count, in.remaining() / 4 + 1);
    // E.g. 100 ids with 10 bytes left gives min(100, 10 / 4 + 1) = 3 reads, the third standing for
    // all unbacked ids.
    for (uint64_t i = 0; i < backed; ++i) {
        const int32_t id = in.s32();
        // Every channel with a matching id is marked, so duplicate ids are all marked; an id
        // matching no channel changes nothing.
        for (ChannelInfo& channel : layer.channels)
            if (channel.id == id)
                channel.blendingRestricted = true;
    }
    return kOk;
}

int readReferencePoint(PsdInput& in, const TaggedBlock&, LayerRecord& layer)
{
    layer.referencePoint[0] = in.f64();
    layer.referencePoint[1] = in.f64();
    return kOk;
}

struct Property {
    uint32_t key;
    KeyReader read;
};

// Searched in order by propertyReader; a key not listed here falls through to the item table in
// readLayerKey.
constexpr Property kProperties[] = {
    {fourCC("luni"), readUnicodeName},       {fourCC("lyid"), readLayerId},
    {fourCC("lyvr"), readLayerVersion},      {fourCC("lnsr"), readNameSource},
    {fourCC("lsct"), readSectionDivider},    {fourCC("lspf"), readProtection},
    {fourCC("lclr"), readColourLabel},       {fourCC("clbl"), readBlendClipped},
    {fourCC("infx"), readBlendInterior},     {fourCC("knko"), readKnockout},
    {fourCC("iOpa"), readFillOpacity},       {fourCC("tsly"), readTransparencyShapes},
    {fourCC("lmgm"), readLayerMaskHidesEffects}, {fourCC("vmgm"), readVectorMaskHidesEffects},
    {fourCC("brst"), readBlendingRestrictions}, {fourCC("fxrp"), readReferencePoint},
};

} // namespace

// Returns nullptr for a key not in the table, which the caller treats as not a property.
KeyReader propertyReader(uint32_t key)
{
    for (const Property& p : kProperties)
        if (p.key == key)
            return p.read;
    return nullptr;
}

} // namespace psd
