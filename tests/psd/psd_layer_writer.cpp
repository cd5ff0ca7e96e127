/*
 * Writes the test layer structures byte by byte: layer records, their channel data, tagged blocks
 * and the descriptor items that property and effect tests put into those blocks. layerInfo calls
 * record for each layer and then appends every channel's data in the same order, and layerSection
 * and layeredDocument wrap the result into a document. Optional fields on TestLayer and
 * TestChannel replace the computed counts and lengths when set, so tests can write sizes that
 * disagree with the content.
 */
#include "psd/psd_layer_writer.h"

#include <algorithm>
#include <cstring>

namespace psdtest {

TestChannel layerChannel(int16_t id, const TestLayer& layer, Compression compression, int depth)
{
    const int width = layer.right - layer.left, height = layer.bottom - layer.top;
    // Seeded by id + 2, so the channels -1 to 2 use seeds 1 to 4 and hold different data.
    const Plane plane = testPlane(id + 2, rowBytes(width, depth), height);
    return {id, imageData(compression, {plane}, width, height, depth), std::nullopt};
}

TestLayer rgbLayer(int width, int height, Compression compression)
{
    TestLayer layer;
    layer.right = width;
    layer.bottom = height;
    for (int16_t id : {-1, 0, 1, 2})
        layer.channels.push_back(layerChannel(id, layer, compression));
    return layer;
}

Bytes taggedBlock(const std::string& key, const Bytes& data, const std::string& signature)
{
    Bytes out;
    putText(out, signature);
    putText(out, key);
    put32(out, uint32_t(data.size()));
    putBytes(out, data);
    // The length counts only the data; an odd size gets one padding byte after it, so 3 bytes of
    // data take 4.
    if (data.size() % 2)
        put8(out, 0);
    return out;
}

namespace {

Bytes record(const TestLayer& layer, bool large)
{
    Bytes out;
    for (int32_t side : {layer.top, layer.left, layer.bottom, layer.right})
        put32(out, uint32_t(side));
    put16(out, uint16_t(layer.channelCount.value_or(int16_t(layer.channels.size()))));
    for (const TestChannel& c : layer.channels) {
        put16(out, uint16_t(c.id));
        // In a large document each channel length takes 8 bytes; the high 4 are written as zero.
        if (large)
            put32(out, 0);
        put32(out, c.length.value_or(uint32_t(c.data.size())));
    }
    putText(out, layer.blendSignature);
    putText(out, layer.blendKey);
    put8(out, layer.opacity);
    put8(out, layer.clipping);
    put8(out, layer.flags);
    put8(out, layer.filler);
    Bytes extra;
    put32(extra, uint32_t(layer.mask.size()));
    putBytes(extra, layer.mask);
    const uint32_t ranges = 8 + 8 * uint32_t(layer.channels.size());
    const uint32_t declared = layer.blendingRangesLength.value_or(ranges);
    put32(extra, declared);
    // Only min(ranges, declared) zero bytes follow, so an override larger than 8 + 8 per channel
    // declares more bytes than are written.
    extra.insert(extra.end(), std::min(ranges, declared), 0);
    put8(extra, uint32_t(layer.name.size()));
    putText(extra, layer.name);
    // The name with its length byte fills a multiple of four: Group (5 characters) gets a field of
    // 7, 1 + 7 = 8 bytes, and an empty name takes 4.
    const size_t nameField = layer.name.size() / 4 * 4 + 3;
    extra.insert(extra.end(), nameField - layer.name.size(), 0);
    putBytes(extra, layer.extra);
    put32(out, layer.extraLength.value_or(uint32_t(extra.size())));
    putBytes(out, extra);
    return out;
}

} // namespace

Bytes layerInfo(const std::vector<TestLayer>& layers, std::optional<int16_t> count, bool large)
{
    Bytes body;
    put16(body, uint16_t(count.value_or(int16_t(layers.size()))));
    for (const TestLayer& layer : layers)
        putBytes(body, record(layer, large));
    // All records come first, then the channel data of every layer in record order.
    for (const TestLayer& layer : layers)
        for (const TestChannel& c : layer.channels)
            putBytes(body, c.data);
    if (body.size() % 2)
        put8(body, 0);
    Bytes out;
    // A large document's length takes 8 bytes; the high 4 are zero.
    if (large)
        put32(out, 0);
    put32(out, uint32_t(body.size()));
    putBytes(out, body);
    return out;
}

Bytes layerSection(const Bytes& info, const Bytes& globalMask, const Bytes& blocks)
{
    Bytes out = info;
    put32(out, uint32_t(globalMask.size()));
    putBytes(out, globalMask);
    putBytes(out, blocks);
    return out;
}

Document layeredDocument(const Bytes& section, int width, int height)
{
    Document doc = documentWithPlanes(3, width, height, 8, 3, Compression::Raw);
    doc.layerSection = section;
    return doc;
}

void putKey(Bytes& out, const std::string& key)
{
    // Four-character keys are written with a length of 0 and the characters; other keys carry
    // their length, so masterFXSwitch writes 14 then its 14 characters.
    if (key.size() == 4) {
        put32(out, 0);
    } else {
        put32(out, uint32_t(key.size()));
    }
    putText(out, key);
}

void putClass(Bytes& out, const std::string& id)
{
    put32(out, 0); // empty name
    // A class id length of 0, which only suits ids of four characters.
    put32(out, 0);
    putText(out, id);
}

void putDouble(Bytes& out, double value)
{
    uint64_t bits;
    // The double's bits go high word first; 1.5 gives 3FF80000 then 00000000.
    std::memcpy(&bits, &value, 8);
    put32(out, uint32_t(bits >> 32));
    put32(out, uint32_t(bits));
}

void putUnitFloat(Bytes& out, const std::string& key, const std::string& unit, double value)
{
    putKey(out, key);
    putText(out, "UntF");
    putText(out, unit);
    putDouble(out, value);
}

void putEnum(Bytes& out, const std::string& key, const std::string& type, const std::string& value)
{
    putKey(out, key);
    putText(out, "enum");
    putKey(out, type);
    putKey(out, value);
}

void putBool(Bytes& out, const std::string& key, bool value)
{
    putKey(out, key);
    putText(out, "bool");
    put8(out, value ? 1 : 0);
}

Bytes descriptorHead(const std::string& classId, uint32_t count)
{
    Bytes out;
    putClass(out, classId);
    put32(out, count);
    return out;
}

Bytes rgbColour(double r, double g, double b)
{
    Bytes out = descriptorHead("RGBC", 3);
    for (auto [key, v] : {std::pair{"Rd  ", r}, std::pair{"Grn ", g}, std::pair{"Bl  ", b}}) {
        putKey(out, key);
        putText(out, "doub");
        putDouble(out, v);
    }
    return out;
}

} // namespace psdtest
