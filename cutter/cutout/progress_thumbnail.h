#pragma once
// The 32 x 32 thumbnail a progress display shows of the picture being cut or converted.

#include "core/dib_ctrl.h"
#include "core/picture.h"
#include "core/png/png_record.h"

namespace cutter {

// A picture already fitted into 32 x 32: 1-bit made 8-bit grey, sharpened with
// strength 60 and centred on a white 32 x 32 canvas. Null when a step failed.
core::Picture progressThumbnail(core::CDibCtrl& dib, const core::Picture& fitted);
// An RGBA record fitted into 32 x 32, blended over white, sharpened and centred the same way.
core::Picture progressThumbnail(core::CDibCtrl& dib, const core::PngRecord& record);

inline constexpr int kThumbnailSide = 32;

} // namespace cutter
