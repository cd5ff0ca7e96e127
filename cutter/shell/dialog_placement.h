#pragma once
// Where a modeless dialog opens beside what it edits: next to the frames being edited,
// so that it hides neither them nor the picture around them where the screen has room.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace cutter {

// The gap left between the dialog and the frames it is put beside.
inline constexpr int kGapToFrames = 8;

// The top-left corner for a window of size (its frame included) beside target: to its
// right, else to its left, else below, else above, whichever lies wholly in available
// first (all in global coordinates). Where none does, the window goes to the right of
// target pushed back into available.
QPoint placeBeside(const QRect& target, QSize size, const QRect& available);

// topLeft moved the least so that a window of size lies in available (its top-left
// corner, when the window is larger than available).
QPoint keepInside(QPoint topLeft, QSize size, const QRect& available);

} // namespace cutter
