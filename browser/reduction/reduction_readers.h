#pragma once
// The reduction loader's three readers. Each answers the picture of the file fitted into
// the box, or null when it declines; the ratio it used goes to *ratio.

#include "core/picture.h"

namespace browser {

// Pictures wider or taller than this are declined (the browser's whole-picture loader
// refuses them too).
inline constexpr int kReductionSideLimit = 200000;

core::Picture reduceTiff(const char* path, int boxWidth, int boxHeight, double* ratio);
core::Picture reduceGreyJpeg(const char* path, int boxWidth, int boxHeight, double* ratio);
core::Picture reducePsd(const char* path, int boxWidth, int boxHeight, double* ratio);

} // namespace browser
