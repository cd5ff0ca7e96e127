// Placing a dialog beside the frames it edits.
#include "cutter/shell/dialog_placement.h"

#include <algorithm>
#include <array>

namespace cutter {

QPoint keepInside(QPoint topLeft, QSize size, const QRect& available)
{
    // Far edges first, so that a window larger than the area keeps its top-left corner in.
    const int x = std::max(std::min(topLeft.x(), available.right() + 1 - size.width()), available.left());
    const int y = std::max(std::min(topLeft.y(), available.bottom() + 1 - size.height()), available.top());
    return {x, y};
}

QPoint placeBeside(const QRect& target, QSize size, const QRect& available)
{
    // Beside the frames, level with their top; above or below, flush with their left.
    // Each side is kept on the screen along the frames' edge.
    const std::array<QPoint, 4> sides = {
        QPoint(target.right() + 1 + kGapToFrames, target.top()),
        QPoint(target.left() - kGapToFrames - size.width(), target.top()),
        QPoint(target.left(), target.bottom() + 1 + kGapToFrames),
        QPoint(target.left(), target.top() - kGapToFrames - size.height()),
    };
    for (size_t side = 0; side < sides.size(); ++side) {
        const QPoint slid = side < 2 ? QPoint(sides[side].x(), keepInside(sides[side], size, available).y())
                                     : QPoint(keepInside(sides[side], size, available).x(), sides[side].y());
        if (available.contains(QRect(slid, size)))
            return slid;
    }
    return keepInside(sides[0], size, available);
}

} // namespace cutter
