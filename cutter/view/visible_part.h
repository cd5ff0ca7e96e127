#pragma once
// What part of a large zoomed picture the window shows, worked out before any pixel is
// touched: the rectangle to crop from the display picture and, when enlarging, which
// source column and row each window pixel repeats.

#include "core/dib_ctrl.h"
#include "cutter/view/zoom_math.h"

#include <vector>

namespace cutter {

struct VisiblePlan {
    core::CropRect source;     // in display picture pixels, inside the picture
    int width = 0;             // window pixels drawn, from the drawing origin
    int height = 0;
    // For factors above 1: the source column (row) of each window column (row), counted
    // from source.left (source.top). Empty when the crop is copied 1:1.
    std::vector<int> columns;
    std::vector<int> rows;

    bool empty() const { return width <= 0 || height <= 0; }
};

// client: the client size; scrollX, scrollY: the scroll position in zoomed pixels;
// display: the display picture's size (the document's picture above factor 1, the
// reduced copy at 1 or below); scaled: the zoomed picture's size.
VisiblePlan planVisiblePart(zoom::Size client, int scrollX, int scrollY, zoom::Size display,
                            zoom::Size scaled, double factor);

} // namespace cutter
