#pragma once
// The arithmetic of the view's zoom: fit factors with their margins, the stepping rule
// of zoom in and out, the large-picture test, the zoom-rectangle factor and the
// picture/view coordinate conversions. Free of any window so that it is tested alone.

#include <string>

namespace cutter::zoom {

// Room left around a fitted picture, and the extra room for a scroll bar.
inline constexpr int kFitMargin = 20;
inline constexpr int kFitScrollBarMargin = 40;
// Above this many pixels on a side only the visible part of the zoomed picture is made.
inline constexpr int kLargeLimit = 2047;
inline constexpr int kLargeLimitFree = 2048;
inline constexpr double kMaxFactor = 16.0;
inline constexpr double kMinListFactor = 0.25;

struct Size {
    int width = 0;
    int height = 0;
};

struct Step {
    int index = 0;
    double factor = 0.0;
};

// (int)(length x factor + 0.5)
int scaledLength(int length, double factor);
// view = (int)(picture x factor + 0.5); picture = (int)(view / factor + 0.5)
int pictureToView(int coordinate, double factor);
int viewToPicture(int coordinate, double factor);

// The factor of a zoom index for this client area and picture: the fit rules for 0 to 2,
// the table's factor for 3 to 21. A picture without area gives 0.
double factorFor(int index, Size client, Size picture);

// A picture opens at 100 % when it is smaller than the client area less the fit margin
// in both directions, else it opens fitted.
int initialIndex(Size client, Size picture);

// The zoomed picture is too large to prepare whole.
bool isLarge(Size picture, double factor, int limit);

// The next zoom of zoom in (F3) and zoom out (F2) from the current index and factor.
Step zoomInStep(int index, double factor);
Step zoomOutStep(int index, double factor);

// The zoom-rectangle tool's factor for a rectangle of this size in picture pixels:
// the smaller of the two ratios, to two decimals; from 2 on a whole number, at most 16.
double rectangleFactor(Size rectangle, Size client);

// A free zoom's scroll position snapped to whole zoomed pixels for factors of 2 and more.
int snapScroll(int position, double factor);

// The zoom box text: the fit entry's own text for 0 to 2, else "%d%%" of factor x 100
// (rounded for table entries, truncated for a free zoom).
std::string zoomText(int index, double factor);

} // namespace cutter::zoom
