#pragma once
// What the layer and mask information section leaves in the context: the layer records
// with their properties and item kinds, the document's patterns and the global layer
// mask. Nothing reads these values back; they are what the section's checks are made on
// and are kept until the context is closed. Decoded layer and pattern pixels are
// checked and let go, so a document's layers cost no memory once the open is done.

#include <array>
#include <cstdint>
#include <vector>

namespace psd {

struct ChannelInfo {
    int16_t id = 0;              // 0 and up colour, -1 transparency, -2 user mask
    uint32_t length = 0;         // data bytes including the 2-byte compression field
    bool blendingRestricted = false;
};

// The kinds of layer items, one per key that adds an item.
enum class ItemType : int32_t {
    Levels = 1, Curves, BrightnessContrast, ColourBalance, HueSaturation, SelectiveColour,
    Threshold, Invert, Posterize, ChannelMixer, GradientMap, PhotoFilter, LegacyType,
    LegacyEffects = 15, Effects, SolidFill, GradientFill, PatternFill,
};

struct LayerRect {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    int64_t width() const { return int64_t(right) - left; }
    int64_t height() const { return int64_t(bottom) - top; }
};

struct LayerRecord {
    static constexpr int kMaxItems = 20;

    int32_t kind = 0;            // 0 layer, 1 folder end, 2 folder, others from adjustment and fill keys
    LayerRect bounds;
    std::vector<ChannelInfo> channels;
    int32_t blendMode = 0;
    uint8_t opacity = 255;
    bool clipping = false;
    bool protectTransparency = false;
    bool visible = true;
    bool flagBit2 = false;
    bool pixelDataIrrelevant = false;

    LayerRect mask;
    uint8_t maskDefaultColour = 255;
    bool maskRelative = false;
    bool maskDisabled = true;
    bool maskInvert = false;
    std::array<uint16_t, 4> compositeGreyRanges{};
    std::vector<uint8_t> name;   // the Pascal string's bytes

    // Set by the layer property keys.
    int32_t layerId = 0;
    int32_t layerVersion = 0;
    uint32_t nameSource = 0;
    int32_t sectionType = 0;
    int32_t sectionBlendMode = 23;
    uint32_t protectionFlags = 0;
    std::array<uint8_t, 3> colourLabel{};
    bool blendClippedElements = true;
    bool blendInteriorElements = false;
    bool knockout = false;
    uint8_t fillOpacity = 255;
    bool transparencyShapesLayer = true;
    bool layerMaskHidesEffects = false;
    bool vectorMaskHidesEffects = false;
    double referencePoint[2] = {0, 0};
    bool adjustment = false;

    std::vector<ItemType> items;
};

struct PatternRecord {
    int32_t mode = 0;
    uint16_t height = 0, width = 0;
    int32_t dataVersion = 0;
    std::array<int16_t, 4> rect{};
    int32_t depth = 0;           // of the first written channel
    int32_t writtenChannels = 0;
};

struct GlobalLayerMask {
    uint16_t colourSpace = 0;
    std::array<int8_t, 4> colour{};
    uint16_t opacity = 0;
    uint8_t kind = 0;
};

struct PsdLayers {
    std::vector<LayerRecord> records;
    bool negativeCount = false; // the composite's first extra channel is its transparency
    std::vector<PatternRecord> patterns;
    GlobalLayerMask globalMask;
};

} // namespace psd
