#pragma once
// Layered test documents: layer records, their channels and tagged blocks, and the
// descriptors that fill and effect blocks hold. Every field can be set wrong.

#include "psd/psd_test_writer.h"

#include <optional>
#include <string>
#include <vector>

namespace psdtest {

struct TestChannel {
    int16_t id = 0;
    Bytes data;                           // compression field and data
    std::optional<uint32_t> length;       // the declared length, when not data's size
};

struct TestLayer {
    int32_t top = 0, left = 0, bottom = 2, right = 3;
    std::vector<TestChannel> channels;
    std::optional<int16_t> channelCount;  // declared, when not the list's size
    std::string blendSignature = "8BIM";
    std::string blendKey = "norm";
    uint8_t opacity = 255, clipping = 0, flags = 0, filler = 0;
    Bytes mask;                           // layer mask data, written after its length
    std::optional<uint32_t> blendingRangesLength; // declared; no more than the true ranges are written
    std::string name = "Layer";
    Bytes extra;                          // additional information blocks
    std::optional<uint32_t> extraLength;  // declared, when not the true length
};

// A channel of the layer's size in the given compression, from testPlane(id).
TestChannel layerChannel(int16_t id, const TestLayer& layer, Compression compression = Compression::Raw,
                         int depth = 8);
// An RGB layer of w x h at (0, 0) with channels -1, 0, 1, 2.
TestLayer rgbLayer(int width = 3, int height = 2, Compression compression = Compression::Raw);

// One additional information or document-level block: "8BIM", key, length, data padded to even.
Bytes taggedBlock(const std::string& key, const Bytes& data, const std::string& signature = "8BIM");

// The layer information structure with its length; count overrides the layer count. A
// large document (version 2) gives the structure's and the channels' lengths 8 bytes.
Bytes layerInfo(const std::vector<TestLayer>& layers, std::optional<int16_t> count = std::nullopt, bool large = false);
// The whole layer and mask section's content (the document writes its length).
Bytes layerSection(const Bytes& info, const Bytes& globalMask = {}, const Bytes& blocks = {});

// An RGB document of w x h with raw composite data and the given layer section.
Document layeredDocument(const Bytes& section, int width = 3, int height = 2);

// Descriptor parts.
void putKey(Bytes& out, const std::string& key);    // four bytes, or a string key
void putClass(Bytes& out, const std::string& id);   // empty name, four-byte class id
void putDouble(Bytes& out, double value);
void putUnitFloat(Bytes& out, const std::string& key, const std::string& unit, double value);
void putEnum(Bytes& out, const std::string& key, const std::string& type, const std::string& value);
void putBool(Bytes& out, const std::string& key, bool value);
// A descriptor's head: empty name, class id, item count.
Bytes descriptorHead(const std::string& classId, uint32_t count);
// "RGBC" colour as an "Objc" item's value.
Bytes rgbColour(double r, double g, double b);

} // namespace psdtest
