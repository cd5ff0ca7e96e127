#pragma once
// Conversion of the document's own picture: rotation by quarter turns, scaling by a
// magnification or into an output size, and sharpening, as the "GCONV2" settings say.
// The change cannot be undone; the document is marked modified.

#include "core/profile.h"
#include "cutter/convert/gconv_settings.h"

namespace cutter {

class CTrimoraDoc;

// The scale factor, from the picture's size before rotation: the magnification, or in
// output mode 1 the largest factor that fits the picture inside the output size.
double conversionFactor(const GConvSettings& settings, int width, int height);

// True when scaling a width x height picture by the settings' factor gives a side above
// 9000 dots. Computed in whole numbers: in doubles the size mode's factor, a quotient of
// two sides, can make (9000 / w) x w come out a hair above 9000.
bool ExceedsSizeLimit(const GConvSettings& settings, int width, int height);

// Converts the picture with the settings read from the profile. A result beyond
// 9000 x 9000 is refused with the limit message. With a PNG's alpha channel kept, the
// RGBA record is turned and scaled (never sharpened) and the display picture flattened
// from it again. False on failure, the picture (and record) then as they were.
bool ConvertSourcePicture(CTrimoraDoc& doc, const core::Profile& profile);
bool ConvertSourcePicture(CTrimoraDoc& doc, const GConvSettings& settings);

} // namespace cutter
