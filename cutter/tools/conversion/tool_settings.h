#pragma once
// The settings of the conversion tool, kept in the profile section "GCONV": read when its
// dialog opens, written when it closes, and read by the run.

#include "core/colorref.h"
#include "core/profile.h"
#include "cutter/convert/gconv_settings.h"
#include "cutter/document/output_types.h"

#include <string>
#include <string_view>

namespace cutter {

namespace gconv_tool {
inline constexpr std::string_view kSection = "GCONV";
// The file-type entry that stands for every picture type.
inline constexpr std::string_view kAllPictures = "全ての画像";
inline constexpr int kMarginMin = 0, kMarginMax = 1000;
} // namespace gconv_tool

// What a PNG with an alpha channel becomes.
enum AlphaHandling : int {
    kAlphaKeep = 0,   // an RGBA PNG, whatever the output type
    kAlphaDrop = 1,   // the colours alone, converted as usual
    kAlphaBlend = 2,  // blended over the alpha colour, converted as usual
};

// Which margins are removed.
enum MarginMode : int {
    kMarginsAllSides = 0,  // "縦横余白"
    kMarginsSides = 1,     // "横余白": left and right only
    kMarginsSquare = 2,    // "縦横余白正方": all sides, the result made square
};

struct ConversionToolSettings {
    // "OUTMODE", "MAG", "OUTWIDTH", "OUTHEIGHT", "SHARPNESS", "ROTATION": the same
    // scaling, sharpening and rotation as the conversion of the document's picture.
    GConvSettings scaling;
    int baseRect = 0;                           // "BASERECT"
    core::COLORREF baseColour = 0xFFFFFF;       // "BGCOLOR"
    std::string fileType{gconv_tool::kAllPictures};  // "FILETYPE"
    std::string folder = ".";                   // "FOLDER"
    std::string outName = "%D";                 // "OUTNAME"
    int preview = 0;                            // "PREVIEW"
    int outputType = 0;                         // "OUTFORM", 0 to 9
    int alphaHandling = kAlphaKeep;             // "PNGMODE"
    core::COLORREF alphaColour = 0xFFFFFF;      // "ALPHABGCOLOR"
    int removeMargins = 0;                      // "YOHAKUSW"
    int marginMode = kMarginsAllSides;          // "YOHAKUMODE"
    int marginAmount = 20;                      // "YOHAKURYOU", dots added back
};

// The stored values, each brought into its range. The folder is taken as stored; the
// dialog falls back to "." when it does not exist.
ConversionToolSettings readConversionToolSettings(const core::Profile& profile);
void writeConversionToolSettings(core::Profile& profile, const ConversionToolSettings& settings);

} // namespace cutter
