#include "cutter/view/tracker_painter.h"

#include <QBrush>
#include <QPainter>
#include <QPen>

namespace cutter {

using namespace tracker_style;

QRect trackerHandleRect(const QRect& rect, int style, int handleSize, int handle)
{
    if (!(style & (kResizeInside | kResizeOutside)) || handleSize <= 0 || handle < 0 || handle > 7)
        return {};
    const QRect r = rect.normalized();
    const bool inside = (style & kResizeInside) != 0;
    const int left = inside ? r.left() : r.left() - handleSize;
    const int top = inside ? r.top() : r.top() - handleSize;
    const int right = inside ? r.left() + r.width() - handleSize : r.left() + r.width();
    const int bottom = inside ? r.top() + r.height() - handleSize : r.top() + r.height();
    const int midX = r.left() + (r.width() - handleSize) / 2;
    const int midY = r.top() + (r.height() - handleSize) / 2;
    static constexpr int kColumn[8] = {0, 2, 2, 0, 1, 2, 1, 0};
    static constexpr int kRow[8] = {0, 0, 2, 2, 0, 1, 2, 1};
    const int xs[3] = {left, midX, right};
    const int ys[3] = {top, midY, bottom};
    return {xs[kColumn[handle]], ys[kRow[handle]], handleSize, handleSize};
}

void drawTracker(QPainter& painter, const QRect& rect, int style, int handleSize)
{
    const QRect r = rect.normalized();
    if (r.isEmpty())
        return;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (style & kHatchInside) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(Qt::black, Qt::BDiagPattern));
        painter.drawRect(r);
    }
    if (style & (kSolidLine | kDottedLine)) {
        QPen pen(Qt::black, 1, (style & kDottedLine) ? Qt::DotLine : Qt::SolidLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    if (style & kHatchedBorder) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(Qt::black, Qt::BDiagPattern));
        const int w = handleSize > 0 ? handleSize : 4;
        painter.drawRect(QRect(r.left() - w, r.top() - w, r.width() + 2 * w, w));
        painter.drawRect(QRect(r.left() - w, r.bottom() + 1, r.width() + 2 * w, w));
        painter.drawRect(QRect(r.left() - w, r.top(), w, r.height()));
        painter.drawRect(QRect(r.right() + 1, r.top(), w, r.height()));
    }
    for (int handle = 0; handle < 8; ++handle) {
        const QRect h = trackerHandleRect(r, style, handleSize, handle);
        if (!h.isEmpty())
            painter.fillRect(h, Qt::black);
    }
    painter.restore();
}

} // namespace cutter
