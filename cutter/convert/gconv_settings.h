#pragma once
// The settings of the conversion of the document's picture, kept in the profile section
// "GCONV2": edited by the conversion dialog, read by the conversion itself.

#include "core/profile.h"

#include <string_view>

namespace cutter {

namespace gconv {
inline constexpr std::string_view kSection = "GCONV2";
inline constexpr int kMagnificationMin = 20, kMagnificationMax = 500;
inline constexpr int kSideMin = 10, kSideMax = 10000;
inline constexpr int kRotationCount = 4;  // none, 90, 180, 270 degrees clockwise
// The rotation combo's entries, by rotation code.
inline constexpr const char* kRotationTexts[kRotationCount] = {"なし", "時計回り 90°", "時計回り 180°",
                                                               "時計回り 270°"};
} // namespace gconv

struct GConvSettings {
    enum OutputMode : int { kByMagnification = 0, kBySize = 1 };

    int outputMode = kByMagnification;  // "OUTMODE"
    int magnification = 100;            // "MAG", percent
    int outputWidth = 10;               // "OUTWIDTH"
    int outputHeight = 10;              // "OUTHEIGHT"
    int sharpness = 0;                  // "SHARPNESS", 0 or 1
    int rotation = 0;                   // "ROTATION", rotation code 0 to 3
};

// The stored values, each brought into its range: a hand-edited profile must not make
// the conversion scale by zero or turn by an unknown code.
GConvSettings readGConvSettings(const core::Profile& profile);
void writeGConvSettings(core::Profile& profile, const GConvSettings& settings);

} // namespace cutter
