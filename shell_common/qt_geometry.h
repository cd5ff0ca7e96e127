#pragma once
// Our rectangles and points as Qt's and back, for any type with the members the programs
// use: rectangles with left, top, right and bottom (right and bottom one past the last
// pixel: width = right - left), points with x and y. QRect holds the last pixel itself;
// the corners are converted, not the sizes, so no width is ever computed that could
// overflow.

#include <QPoint>
#include <QRect>

namespace shell {

template <typename EdgeRect>
QRect toQRect(const EdgeRect& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

template <typename EdgeRect>
EdgeRect fromQRect(const QRect& r)
{
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

template <typename XYPoint>
QPoint toQPoint(const XYPoint& p)
{
    return {p.x, p.y};
}

template <typename XYPoint>
XYPoint fromQPoint(QPoint p)
{
    return {p.x(), p.y()};
}

} // namespace shell
