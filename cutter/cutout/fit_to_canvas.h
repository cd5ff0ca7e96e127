#pragma once
// Placing a picture centred on a canvas of a fixed size (the frame's base rectangle).

#include "core/colorref.h"
#include "core/picture.h"

namespace cutter {

// The picture placed centred on a width x height canvas of its own bit count (1, 8 or
// 24). A larger picture is first cut to the canvas keeping its centre. Margins: the
// colour at 24 bits; at 8 bits with a colour palette palette entry 236 set to the colour
// (237 to 255 black); at 8 bits with a grey palette index 255 (white); at 1 bit the bit
// value 1. A picture of exactly the canvas size comes back as it is. Null for another
// bit count, a canvas of no size or no memory.
core::Picture FitToCanvas(const core::Picture& pic, int width, int height, core::COLORREF colour);

} // namespace cutter
