#pragma once
// The printed page: the title line at the top and the picture fitted, aspect kept, into
// the area below it, all measured in millimetres and turned into printer pixels.

#include "cutter/view/zoom_math.h"

namespace cutter {

struct PrintBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct PrintLayout {
    double scale = 0.0;      // printer pixels per millimetre
    PrintBox title;          // 10 to 160 mm across, 10 to 15 mm down
    int titleFontPixels = 0; // 4 mm
    PrintBox picture;        // the fitted picture; empty when the page has no room
    double pictureScale = 0.0;
};

// pageWidth, pageHeight: the printable page in printer pixels; scale: pixels per mm.
PrintLayout layOutPrintPage(int pageWidth, int pageHeight, double scale, zoom::Size picture);

} // namespace cutter
