/*
 * Loads and stores the conversion tool's settings through tables that pair each profile key with
 * the member it fills, so reading and writing walk the same keys in the same order. Reading starts
 * from a default-constructed struct, hands each member's default to the profile read, clamps every
 * integer into its table range and keeps only the low 24 bits of colours. Writing stores the
 * members as they are, unclamped, so an out-of-range value reaches the profile and is clamped on
 * the next read.
 */
#include "cutter/tools/conversion/tool_settings.h"

#include <algorithm>

namespace cutter {
namespace {

using gconv_tool::kSection;

// One integer key: the member it fills and the inclusive range std::clamp brings a stored value
// into; low must not exceed high.
struct IntKey {
    std::string_view name;
    int ConversionToolSettings::*field;
    int low, high;
};

// The integer keys other than those of the shared scaling block, with their ranges.
constexpr IntKey kIntKeys[] = {
    {"BASERECT", &ConversionToolSettings::baseRect, 0, 1},
    {"PREVIEW", &ConversionToolSettings::preview, 0, 1},
    {"OUTFORM", &ConversionToolSettings::outputType, 0, kOutputTypeCount - 1},
    {"PNGMODE", &ConversionToolSettings::alphaHandling, kAlphaKeep, kAlphaBlend},
    {"YOHAKUSW", &ConversionToolSettings::removeMargins, 0, 1},
    {"YOHAKUMODE", &ConversionToolSettings::marginMode, kMarginsAllSides, kMarginsSquare},
    {"YOHAKURYOU", &ConversionToolSettings::marginAmount, gconv_tool::kMarginMin, gconv_tool::kMarginMax},
};

// As IntKey, but for members of the nested GConvSettings, reached through the scaling member.
struct ScalingKey {
    std::string_view name;
    int GConvSettings::*field;
    int low, high;
};

constexpr ScalingKey kScalingKeys[] = {
    {"OUTMODE", &GConvSettings::outputMode, 0, 1},
    {"MAG", &GConvSettings::magnification, gconv::kMagnificationMin, gconv::kMagnificationMax},
    {"OUTWIDTH", &GConvSettings::outputWidth, gconv::kSideMin, gconv::kSideMax},
    {"OUTHEIGHT", &GConvSettings::outputHeight, gconv::kSideMin, gconv::kSideMax},
    {"SHARPNESS", &GConvSettings::sharpness, 0, 1},
    {"ROTATION", &GConvSettings::rotation, 0, gconv::kRotationCount - 1},
};

struct StringKey {
    std::string_view name;
    std::string ConversionToolSettings::*field;
};

constexpr StringKey kStringKeys[] = {
    {"FILETYPE", &ConversionToolSettings::fileType},
    {"FOLDER", &ConversionToolSettings::folder},
    {"OUTNAME", &ConversionToolSettings::outName},
};

struct ColourKey {
    std::string_view name;
    core::COLORREF ConversionToolSettings::*field;
};

constexpr ColourKey kColourKeys[] = {
    {"BGCOLOR", &ConversionToolSettings::baseColour},
    {"ALPHABGCOLOR", &ConversionToolSettings::alphaColour},
};

} // namespace

ConversionToolSettings readConversionToolSettings(const core::Profile& profile)
{
    const ConversionToolSettings defaults;
    ConversionToolSettings s;
    for (const ScalingKey& k : kScalingKeys)
        s.scaling.*k.field = std::clamp(profile.readInt(kSection, k.name, defaults.scaling.*k.field), k.low, k.high);
    for (const IntKey& k : kIntKeys)
        s.*k.field = std::clamp(profile.readInt(kSection, k.name, defaults.*k.field), k.low, k.high);
    for (const StringKey& k : kStringKeys)
        s.*k.field = profile.readString(kSection, k.name, defaults.*k.field);
    // Colours are stored as ints; only the low three bytes carry the colour.
    for (const ColourKey& k : kColourKeys)
        s.*k.field = core::COLORREF(profile.readInt(kSection, k.name, int(defaults.*k.field))) & 0xFFFFFF;
    return s;
}

void writeConversionToolSettings(core::Profile& profile, const ConversionToolSettings& settings)
{
    // No clamping or masking here; ranges are enforced only by readConversionToolSettings.
    for (const ScalingKey& k : kScalingKeys)
        profile.writeInt(kSection, k.name, settings.scaling.*k.field);
    for (const IntKey& k : kIntKeys)
        profile.writeInt(kSection, k.name, settings.*k.field);
    for (const StringKey& k : kStringKeys)
        profile.writeString(kSection, k.name, settings.*k.field);
    for (const ColourKey& k : kColourKeys)
        profile.writeInt(kSection, k.name, int(settings.*k.field));
}

} // namespace cutter
