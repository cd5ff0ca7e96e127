#pragma once
// The reduced display copy of a picture, made on every core: the picture's rows are cut
// into bands that each reduce on their own thread. Bands start where a target row's source
// interval starts on a whole source row, so every band weighs its rows exactly as one
// reduction of the whole picture would, and the copy is the same as ScalePicture's.
// Pictures that do not split that way, and depths other than 24 bits, are reduced by
// ScalePicture on one thread.

#include "core/dib_ctrl.h"
#include "core/picture.h"

#include <vector>

namespace cutter {

// The target rows where bands start (the first is 0), at most `bands` of them, for
// reducing sourceHeight rows to targetHeight.
std::vector<int> reductionBandStarts(int sourceHeight, int targetHeight, int bands);

// ratio in (0, 1); null after the worker's message when memory cannot be had.
core::Picture reduceForDisplay(core::CDibCtrl& worker, const core::Picture& picture, double ratio, int threads);

} // namespace cutter
