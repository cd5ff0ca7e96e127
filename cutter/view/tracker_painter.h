#pragma once
// Drawing a rectangle tracker: its outline in the tracker's style and its eight handles.
// The style bits are those the frame trackers store.

#include <QRect>

class QPainter;

namespace cutter::tracker_style {
inline constexpr int kSolidLine = 1;
inline constexpr int kDottedLine = 2;
inline constexpr int kHatchedBorder = 4;
inline constexpr int kResizeInside = 8;
inline constexpr int kResizeOutside = 16;
inline constexpr int kHatchInside = 32;
} // namespace cutter::tracker_style

namespace cutter {

// The rectangle of handle 0..7 (0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left,
// 4 top, 5 right, 6 bottom, 7 left) of a tracker; empty when the style has no resize handles.
QRect trackerHandleRect(const QRect& rect, int style, int handleSize, int handle);

// Draws rect (right and bottom exclusive) with the style's outline, hatching and handles.
void drawTracker(QPainter& painter, const QRect& rect, int style, int handleSize);

} // namespace cutter
