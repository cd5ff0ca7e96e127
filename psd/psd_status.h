#pragma once
// The codes the reader's sections return inside the open. psd_open reports most of them
// through its section code (PSD_ERR_HEADER, PSD_ERR_LAYERS, PSD_ERR_IMAGE_DATA); the
// image resources' codes reach the caller unchanged.

#include "psd/psd_reader.h"

namespace psd {

enum Status : int {
    kOk = PSD_OK,
    kCannotRead = PSD_ERR_FILE,
    kBadValue = PSD_ERR_VALUE,
    kNoMemory = PSD_ERR_MEMORY,
    kShortRead = -5,                  // fewer bytes than the header or a block declares
    kZipFailure = -101,
    kUnknownCompression = -20,
    kNoFileSignature = -200,          // header not "8BPS"
    kUnknownVersion = -201,           // header version not 1
    kNoResourceSignature = PSD_ERR_RESOURCE_SIGNATURE,
    kNoRowLayout = -532,              // the image data's channel structure has no row layout

    // The layer and mask information (all reported as PSD_ERR_LAYERS).
    kNoBlendingRanges = -56,          // blending ranges without a channel entry
    kNoBlendSignature = -500,         // layer record blend mode signature not "8BIM"
    kLevelsVersion = -503,
    kLevelsNoSignature = -505,        // levels second section without "Lvls"
    kLevelsLength = -506,             // levels data not ending at its block's end
    kLevelsSecondVersion = -507,
    kCurvesVersion = -508,
    kCurvesNoSignature = -509,        // curves second section without "Crv "
    kCurvesSecondVersion = -510,
    kHueSaturationVersion = -511,
    kSelectiveColourVersion = -512,
    kChannelMixerVersion = -513,
    kPhotoFilterVersion = -514,
    kGradientMapVersion = -515,
    kEffectsVersion = -516,           // "lrFX" or "lfx2" version
    kEffectNoSignature = -517,        // legacy effect without "8BIM"
    kCommonStateVersion = -519,       // legacy effects "cmnS" version
    kSolidFillVersion = -525,
    kGradientFillVersion = -526,
    kNoBlockSignature = -528,         // additional layer information without "8BIM"
    kSectionDividerSignature = -529,
    kPatternFillVersion = -530,
    kPatternVersion = -531,
};

} // namespace psd
