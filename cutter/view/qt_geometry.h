#pragma once
// The cutter's rectangles and points as Qt's and back. Ours hold right and bottom one past
// the last pixel (width = right - left); QRect holds the last pixel itself. The corners
// are converted, not the sizes, so no width is ever computed that could overflow.

#include "cutter/document/wk_frame.h"

#include <QPoint>
#include <QRect>

namespace cutter {

// Any rectangle with left, top, right and bottom members of that meaning (Rect, the
// window's placement rectangle).
template <typename EdgeRect>
QRect toQRect(const EdgeRect& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

template <typename EdgeRect = Rect>
EdgeRect fromQRect(const QRect& r)
{
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

inline QPoint toQPoint(Point p)
{
    return {p.x, p.y};
}

inline Point fromQPoint(QPoint p)
{
    return {p.x(), p.y()};
}

} // namespace cutter
