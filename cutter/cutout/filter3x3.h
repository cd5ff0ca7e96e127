#pragma once
// The 3 x 3 sharpening filter for 8-bit and 24-bit pictures.

#include "core/picture.h"
#include "core/prompter.h"

namespace cutter {

// Every byte away from the picture's edge (each channel on its own) becomes 3.4 times
// itself less 0.3 times each of its eight neighbours, truncated toward zero and clamped
// to 0..255; edge rows and columns stay. Same headers and palette as the source. Null
// for other bit counts; null after telling "メモリが足りません。" when no memory is left.
core::Picture Filter3x3(const core::Picture& pic, core::Prompter& prompter);

} // namespace cutter
