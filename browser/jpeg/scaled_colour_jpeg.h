#pragma once
// A colour JPEG decoded at a reduced DCT scale for a thumbnail: libjpeg decodes at M/8 of
// the full size for the smallest M that keeps both decoded sides at least minSide, so the
// cell fitted from it cannot be told from one fitted from the whole picture, at a fraction
// of the decoding work.

#include "core/picture.h"

namespace browser {

// A 24-bit picture, or null when the file is not a colour (YCbCr or RGB) JPEG, cannot be
// decoded completely, or no reduced scale keeps both sides at least minSide (the whole
// picture loader is the one to use then).
core::Picture DecodeScaledColourJpeg(const char* path, int minSide);

// The M of the M/8 scale the decoder uses for a width x height picture, 8 meaning none.
int ScaleEighthsFor(int width, int height, int minSide);

} // namespace browser
