/*
 * Dispatches one additional information block of a layer by its key. Property keys are tried first
 * through propertyReader and only set fields of the record. Otherwise kItemKeys is scanned: a
 * match appends its item, may change the layer's kind and adjustment flag, then runs the key's
 * reader. A key found in neither table reads nothing and returns kOk, so the caller's skip to the
 * block's end passes over it.
 */
#include "psd/psd_layer_keys.h"

#include "psd/psd_descriptor.h"
#include "psd/psd_status.h"

namespace psd {

namespace {

// Marks keys that leave layer.kind as it was.
constexpr int32_t kKindUnchanged = -1;

struct ItemKey {
    uint32_t key;
    ItemType item;
    int32_t kind;
    bool adjustment;
    KeyReader read;
};

// Kinds 6 to 17 go with the adjustment keys, 3, 4 and 19 with the fills.
constexpr ItemKey kItemKeys[] = {
    {fourCC("levl"), ItemType::Levels, 6, true, readLevels},
    {fourCC("curv"), ItemType::Curves, 7, true, readCurves},
    {fourCC("brit"), ItemType::BrightnessContrast, 8, true, readBrightnessContrast},
    {fourCC("blnc"), ItemType::ColourBalance, 9, true, readColourBalance},
    {fourCC("hue2"), ItemType::HueSaturation, 10, true, readHueSaturation},
    {fourCC("selc"), ItemType::SelectiveColour, 11, true, readSelectiveColour},
    {fourCC("thrs"), ItemType::Threshold, 12, true, readThreshold},
    {fourCC("nvrt"), ItemType::Invert, 13, true, readInvert},
    {fourCC("post"), ItemType::Posterize, 14, true, readPosterize},
    {fourCC("mixr"), ItemType::ChannelMixer, 15, true, readChannelMixer},
    {fourCC("grdm"), ItemType::GradientMap, 16, true, readGradientMap},
    {fourCC("phfl"), ItemType::PhotoFilter, 17, true, readPhotoFilter},
    {fourCC("tySh"), ItemType::LegacyType, kKindUnchanged, false, readLegacyType},
    {fourCC("lrFX"), ItemType::LegacyEffects, kKindUnchanged, false, readLegacyEffects},
    {fourCC("lfx2"), ItemType::Effects, kKindUnchanged, false, readEffects},
    {fourCC("SoCo"), ItemType::SolidFill, 3, false, readSolidFill},
    {fourCC("GdFl"), ItemType::GradientFill, 4, false, readGradientFill},
    {fourCC("PtFl"), ItemType::PatternFill, 19, false, readPatternFill},
};

} // namespace

int readLayerKey(PsdInput& in, const TaggedBlock& block, LayerRecord& layer)
{
    if (const KeyReader read = propertyReader(block.key))
        return read(in, block, layer);
    for (const ItemKey& k : kItemKeys) {
        if (k.key != block.key)
            continue;
        // The item belongs to the layer before its content is read.
        layer.items.push_back(k.item);
        // The item, kind and flag are already set when the reader runs, so they stay even if it
        // fails.
        if (k.kind != kKindUnchanged)
            layer.kind = k.kind;
        if (k.adjustment)
            layer.adjustment = true;
        return k.read(in, block, layer);
    }
    return kOk;
}

} // namespace psd
