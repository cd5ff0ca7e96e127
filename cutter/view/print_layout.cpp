#include "cutter/view/print_layout.h"

#include <algorithm>

namespace cutter {

namespace {

int mm(double scale, double millimetres)
{
    return int(scale * millimetres + 0.5);
}

} // namespace

PrintLayout layOutPrintPage(int pageWidth, int pageHeight, double scale, zoom::Size picture)
{
    PrintLayout layout;
    layout.scale = scale;
    if (scale <= 0.0)
        return layout;
    layout.title = {mm(scale, 10), mm(scale, 10), mm(scale, 150), mm(scale, 5)};
    layout.titleFontPixels = std::max(1, mm(scale, 4));

    const int areaLeft = mm(scale, 10);
    const int areaTop = mm(scale, 20);
    const int areaWidth = pageWidth - areaLeft - mm(scale, 10);
    const int areaHeight = pageHeight - areaTop - mm(scale, 10);
    if (areaWidth <= 0 || areaHeight <= 0 || picture.width <= 0 || picture.height <= 0)
        return layout;

    const double ratio = std::min(double(areaWidth) / picture.width, double(areaHeight) / picture.height);
    const int width = std::clamp(zoom::scaledLength(picture.width, ratio), 1, areaWidth);
    const int height = std::clamp(zoom::scaledLength(picture.height, ratio), 1, areaHeight);
    layout.pictureScale = ratio;
    layout.picture = {areaLeft + (areaWidth - width) / 2, areaTop + (areaHeight - height) / 2, width, height};
    return layout;
}

} // namespace cutter
