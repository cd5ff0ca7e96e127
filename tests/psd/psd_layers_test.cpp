// The layer and mask information: records, masks, blending ranges, channel data and the
// document-level blocks, with the code of every failure (all reported as PSD_ERR_LAYERS).
#include "psd/psd_layer_writer.h"
#include "psd/psd_test_open.h"

#include <gtest/gtest.h>

#include <functional>

using namespace psdtest;

namespace {

int openLayers(const std::vector<TestLayer>& layers, std::optional<int16_t> count = std::nullopt)
{
    return openStatus(layeredDocument(layerSection(layerInfo(layers, count))).bytes());
}

Bytes maskData(uint8_t defaultColour, int size = 20, uint8_t realBackground = 255)
{
    Bytes out;
    for (uint32_t side : {0u, 0u, 2u, 2u})
        put32(out, side);
    put8(out, defaultColour);
    put8(out, 0);
    if (size == 20) {
        put16(out, 0);
        return out;
    }
    put8(out, 0);
    put8(out, realBackground);
    for (uint32_t side : {0u, 0u, 2u, 2u})
        put32(out, side);
    out.resize(size_t(size), 0);
    return out;
}

// A user mask channel of a 2 x 2 mask.
TestChannel maskChannel(Compression compression = Compression::Raw)
{
    TestLayer maskShape;
    maskShape.right = maskShape.bottom = 2;
    return layerChannel(-2, maskShape, compression);
}

// A PackBits channel whose rows decode to one byte fewer than the plane.
TestChannel shortPackBitsChannel(int16_t id, const TestLayer& layer)
{
    TestChannel c = layerChannel(id, layer, Compression::PackBits);
    // rows of 3 bytes: a literal of 3 becomes a literal of 2 (count byte, 2 bytes)
    Bytes data;
    put16(data, 1);
    put16(data, 4);
    put16(data, 3);
    putBytes(data, Bytes{2, 7, 7, 7});
    putBytes(data, Bytes{1, 7, 7});
    c.data = data;
    return c;
}

} // namespace

TEST(PsdLayers, RecordsAndChannelsOpenInEveryCompression)
{
    for (Compression c : {Compression::Raw, Compression::PackBits, Compression::Zip, Compression::ZipPredicted}) {
        SCOPED_TRACE(int(c));
        TestLayer layer = rgbLayer(5, 4, c);
        layer.mask = maskData(0);
        layer.channels.push_back(maskChannel(c));
        std::vector<Plane> planes;
        Document doc = documentWithPlanes(3, 5, 4, 8, 3, Compression::PackBits, &planes);
        doc.layerSection = layerSection(layerInfo({layer, rgbLayer(2, 2, c)}), Bytes(13, 0),
                                        taggedBlock("Patt", {}));
        const OpenedPsd opened = openBytes(doc.bytes());
        ASSERT_EQ(opened.status, PSD_OK);
        const std::vector<Bytes> rows = opened.rows();
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[3], expectedRow(PSD_ROWS_3CH, planes, 5, 3)) << "composite read after the section";
    }
}

TEST(PsdLayers, RecordChecksAndTheirCodes)
{
    struct Case {
        const char* what;
        std::function<void(TestLayer&)> change;
        int expected; // psd_open's result
    };
    const Case cases[] = {
        {"valid", [](TestLayer&) {}, PSD_OK},
        {"no channels", [](TestLayer& l) { l.channels.clear(); }, PSD_ERR_LAYERS},
        {"blend signature", [](TestLayer& l) { l.blendSignature = "8BIX"; }, PSD_ERR_LAYERS},
        {"unknown blend key is kept, not refused", [](TestLayer& l) { l.blendKey = "zzzz"; }, PSD_OK},
        {"filler not 0", [](TestLayer& l) { l.filler = 1; }, PSD_ERR_LAYERS},
        {"mask of 20 bytes", [](TestLayer& l) { l.mask = maskData(255); }, PSD_OK},
        {"mask of 36 bytes", [](TestLayer& l) { l.mask = maskData(0, 36, 0); }, PSD_OK},
        {"mask of 28 bytes", [](TestLayer& l) { l.mask = maskData(0, 28); }, PSD_ERR_LAYERS},
        {"mask default colour 7", [](TestLayer& l) { l.mask = maskData(7); }, PSD_ERR_LAYERS},
        {"real mask background 1", [](TestLayer& l) { l.mask = maskData(0, 36, 1); }, PSD_ERR_LAYERS},
        {"blending ranges of composite only", [](TestLayer& l) { l.blendingRangesLength = 8; }, PSD_ERR_LAYERS},
        {"blending ranges length 0", [](TestLayer& l) { l.blendingRangesLength = 0; }, PSD_ERR_LAYERS},
        {"extra data length one short", [](TestLayer& l) { l.extraLength = 4 + 4 + 40 + 8 - 1; }, PSD_ERR_LAYERS},
        {"block signature", [](TestLayer& l) { l.extra = taggedBlock("zzzz", Bytes(4), "8BIX"); }, PSD_ERR_LAYERS},
        {"unknown key skipped by its rounded length", [](TestLayer& l) { l.extra = taggedBlock("zzzz", Bytes(5)); },
         PSD_OK},
        {"channel id -3", [](TestLayer& l) { l.channels[0].id = -3; }, PSD_ERR_LAYERS},
        {"ids 0, 1, 2, -1 and -2 in RGB",
         [](TestLayer& l) {
             l.mask = maskData(0);
             l.channels.push_back(maskChannel());
         },
         PSD_OK},
        {"RGB without channel 2", [](TestLayer& l) { l.channels.pop_back(); }, PSD_ERR_LAYERS},
        {"RGB with channel 3", [](TestLayer& l) { l.channels.push_back(layerChannel(3, l)); }, PSD_ERR_LAYERS},
        {"0 x 0 layer skips its channels unchecked",
         [](TestLayer& l) {
             l.bottom = l.right = 0;
             l.channels = {{-7, {0, 0}, std::nullopt}, {9, {0, 0, 1, 2, 3}, std::nullopt}};
         },
         PSD_OK},
        {"unknown compression", [](TestLayer& l) { l.channels[1].data[1] = 4; }, PSD_ERR_LAYERS},
        {"PackBits one byte short", [](TestLayer& l) { l.channels[1] = shortPackBitsChannel(0, l); },
         PSD_ERR_LAYERS},
        {"damaged zip stream",
         [](TestLayer& l) {
             l.channels[1] = layerChannel(0, l, Compression::Zip);
             l.channels[1].data[3] ^= 0xFF;
         },
         PSD_ERR_LAYERS},
        {"channel longer than the file", [](TestLayer& l) { l.channels[3].length = 1u << 30; }, PSD_ERR_LAYERS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestLayer layer = rgbLayer(3, 2);
        c.change(layer);
        EXPECT_EQ(openLayers({layer}), c.expected);
    }
}

TEST(PsdLayers, LayerCounts)
{
    const TestLayer layer = rgbLayer();
    EXPECT_EQ(openLayers({layer, layer, layer}, -3), PSD_OK) << "a negative count reads its absolute value";
    EXPECT_EQ(openLayers({}, 0), PSD_ERR_LAYERS);
    EXPECT_EQ(openLayers({layer}, 2), PSD_ERR_LAYERS) << "a record past the structure";
    EXPECT_EQ(openStatus(layeredDocument(layerSection(Bytes{0, 0, 0, 0})).bytes()), PSD_OK)
        << "a layer information length of 0 reads no records";
}

TEST(PsdLayers, ColourModesAndDepths)
{
    struct Case {
        uint16_t mode, depth, channels;
        std::vector<int16_t> ids;
        int expected;
    };
    const Case cases[] = {
        {1, 8, 1, {-1, 0}, PSD_OK},
        {1, 8, 1, {0, 1}, PSD_ERR_LAYERS},         // grey carrying channel 1
        {8, 8, 1, {0}, PSD_OK},                    // duotone
        {2, 8, 1, {0, -1}, PSD_OK},                // indexed
        {4, 8, 4, {0, 1, 2, 3, -1}, PSD_OK},
        {4, 8, 4, {0, 1, 2, -1}, PSD_ERR_LAYERS},  // CMYK lacking channel 3
        {9, 8, 3, {0, 1, 2}, PSD_OK},              // Lab
        {7, 8, 3, {0, 1, 2}, PSD_OK},              // multichannel
        {0, 1, 1, {0}, PSD_OK},                    // bitmap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " depth " << c.depth);
        TestLayer layer;
        layer.right = 9;
        layer.bottom = 2;
        for (int16_t id : c.ids)
            layer.channels.push_back(layerChannel(id, layer, Compression::Raw, c.depth));
        Document doc = documentWithPlanes(c.channels, 4, 2, c.depth, c.mode, Compression::Raw);
        doc.layerSection = layerSection(layerInfo({layer}));
        EXPECT_EQ(openStatus(doc.bytes()), c.expected);
    }
    // A 16-bit document keeps its layers in an "Lr16" block; they are read and checked there.
    Document doc = documentWithPlanes(1, 4, 2, 16, 1, Compression::Raw);
    TestLayer grey;
    grey.right = 4;
    grey.channels = {layerChannel(0, grey, Compression::ZipPredicted, 16)};
    const Bytes lr16 = layerInfo({grey});
    doc.layerSection = layerSection(Bytes{0, 0, 0, 0}, {}, taggedBlock("Lr16", Bytes(lr16.begin() + 4, lr16.end())));
    EXPECT_EQ(openStatus(doc.bytes()), PSD_ERR_IMAGE_DATA) << "layers pass, the composite has no 16-bit layout";
    grey.channels[0].data[1] = 9;
    const Bytes bad = layerInfo({grey});
    doc.layerSection = layerSection(Bytes{0, 0, 0, 0}, {}, taggedBlock("Lr16", Bytes(bad.begin() + 4, bad.end())));
    EXPECT_EQ(openStatus(doc.bytes()), PSD_ERR_LAYERS);
}

TEST(PsdLayers, DocumentLevelBlocks)
{
    const Bytes info = layerInfo({rgbLayer()});
    auto pattern = [](uint32_t version, uint32_t mode, uint8_t compression) {
        Bytes p;
        put32(p, version);
        put32(p, mode);
        put16(p, 2); // height
        put16(p, 3); // width
        putUnicode(p, u"P");
        put8(p, 1);
        putText(p, "i");
        put32(p, 3); // data version
        put32(p, 0);
        for (uint32_t side : {0u, 0u, 2u, 3u})
            put32(p, side);
        put32(p, 1); // channels
        put32(p, 1); // written
        put32(p, 23 + 6);
        put32(p, 8);
        p.insert(p.end(), 18, 0);
        put8(p, compression);
        p.insert(p.end(), 6, 9);
        Bytes out;
        put32(out, uint32_t(p.size()));
        putBytes(out, p);
        while (out.size() % 4)
            put8(out, 0);
        return out;
    };
    struct Case {
        const char* what;
        Bytes blocks;
        int expected;
    };
    const Case cases[] = {
        {"grey pattern", taggedBlock("Patt", pattern(1, 1, 0)), PSD_OK},
        {"pattern version 2", taggedBlock("Patt", pattern(2, 1, 0)), PSD_ERR_LAYERS},
        {"pattern mode 5", taggedBlock("Pat2", pattern(1, 5, 0)), PSD_ERR_LAYERS},
        {"pattern compression 7", taggedBlock("Patt", pattern(1, 3, 7)), PSD_ERR_LAYERS},
        {"a block without 8BIM ends the blocks", join({Bytes(16, 'x'), taggedBlock("Patt", pattern(2, 1, 0))}),
         PSD_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(openStatus(layeredDocument(layerSection(info, {}, c.blocks)).bytes()), c.expected);
    }
}

TEST(PsdLayers, HostileCountsAndLengthsFailFast)
{
    struct Case {
        const char* what;
        std::function<void(TestLayer&)> change;
    };
    const Case cases[] = {
        {"32767 channels", [](TestLayer& l) { l.channelCount = 32767; }},
        {"channel length 2^31", [](TestLayer& l) { l.channels[1].length = 0x80000000u; }},
        {"channel length 2^32 - 1", [](TestLayer& l) { l.channels[1].length = 0xFFFFFFFFu; }},
        {"layer bounds near 2^31",
         [](TestLayer& l) {
             l.top = l.left = -0x7FFFFFFF;
             l.bottom = l.right = 0x7FFFFFFF;
         }},
        {"mask near 2^31", [](TestLayer& l) {
             l.mask = maskData(0);
             for (int i = 8; i < 16; ++i)
                 l.mask[size_t(i)] = 0x7F;
             l.channels.push_back({-2, {0, 1, 0, 0}, 0x7FFFFFFFu});
         }},
        {"extra data length 2^32 - 1", [](TestLayer& l) { l.extraLength = 0xFFFFFFFFu; }},
        {"blending ranges 2^32 - 8", [](TestLayer& l) { l.blendingRangesLength = 0xFFFFFFF8u; }},
        {"brst of 2^31 bytes", [](TestLayer& l) {
             l.extra = taggedBlock("brst", Bytes(4));
             l.extra[8] = 0x7F;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestLayer layer = rgbLayer(3, 2, Compression::PackBits);
        c.change(layer);
        EXPECT_EQ(openLayers({layer}, 32767), PSD_ERR_LAYERS);
    }
}
