#include "cutter/convert/gconv_settings.h"

#include <algorithm>

namespace cutter {
namespace {

constexpr std::string_view kModeKey = "OUTMODE";
constexpr std::string_view kMagnificationKey = "MAG";
constexpr std::string_view kWidthKey = "OUTWIDTH";
constexpr std::string_view kHeightKey = "OUTHEIGHT";
constexpr std::string_view kSharpnessKey = "SHARPNESS";
constexpr std::string_view kRotationKey = "ROTATION";

} // namespace

GConvSettings readGConvSettings(const core::Profile& profile)
{
    const GConvSettings defaults;
    auto read = [&profile](std::string_view key, int fallback, int low, int high) {
        return std::clamp(profile.readInt(gconv::kSection, key, fallback), low, high);
    };
    GConvSettings s;
    s.outputMode = read(kModeKey, defaults.outputMode, 0, 1);
    s.magnification = read(kMagnificationKey, defaults.magnification, gconv::kMagnificationMin,
                           gconv::kMagnificationMax);
    s.outputWidth = read(kWidthKey, defaults.outputWidth, gconv::kSideMin, gconv::kSideMax);
    s.outputHeight = read(kHeightKey, defaults.outputHeight, gconv::kSideMin, gconv::kSideMax);
    s.sharpness = read(kSharpnessKey, defaults.sharpness, 0, 1);
    s.rotation = read(kRotationKey, defaults.rotation, 0, gconv::kRotationCount - 1);
    return s;
}

void writeGConvSettings(core::Profile& profile, const GConvSettings& settings)
{
    profile.writeInt(gconv::kSection, kModeKey, settings.outputMode);
    profile.writeInt(gconv::kSection, kMagnificationKey, settings.magnification);
    profile.writeInt(gconv::kSection, kWidthKey, settings.outputWidth);
    profile.writeInt(gconv::kSection, kHeightKey, settings.outputHeight);
    profile.writeInt(gconv::kSection, kSharpnessKey, settings.sharpness);
    profile.writeInt(gconv::kSection, kRotationKey, settings.rotation);
}

} // namespace cutter
