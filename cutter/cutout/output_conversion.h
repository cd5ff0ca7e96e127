#pragma once
// Turning a cut-out picture into the pixel form of its output type. Shared by the
// cut-out and the conversion tool.

#include "core/dib_ctrl.h"
#include "core/picture.h"
#include "core/prompter.h"

#include <string_view>

namespace cutter {

class CTrimoraDoc;

// "bmp", "jpg", "tif", "gif" or "png" for output types 0 to 9; "png" for every type
// while alphaKept (frames are then written as PNG with alpha). "bmp" for an unknown type.
std::string_view OutputExtension(int outputType, bool alphaKept);
std::string_view OutputExtension(const CTrimoraDoc& doc, int outputType);

// A picture in the depth class of the output type: 24-bit colour, 8-bit (palette or
// grey) or 1-bit. Null for a source of another bit count, an unknown type, or when a
// conversion fails. A picture already in the right class comes back as it is.
core::Picture ConvertToOutputType(core::CDibCtrl& dib, const core::Picture& pic, int outputType);

// 8-bit grey of a 24-bit picture: grey = (30 red + 59 green + 11 blue) / 100, truncated;
// a 256-entry grey ramp, the source's resolution. Null for another depth or no memory.
core::Picture GreyFrom24(const core::Picture& pic);

// The output's sharpening: an 8-bit picture through the 3 x 3 filter, a 24-bit one
// sharpened with strength 40; other depths come back as they are. Null on failure.
core::Picture SharpenForOutput(core::CDibCtrl& dib, core::Picture pic, core::Prompter& prompter);

} // namespace cutter
