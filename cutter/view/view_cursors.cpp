#include "cutter/view/view_cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace cutter::view_cursor {

namespace {

constexpr int kSize = 32;

QPixmap blank()
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QCursor zoom100()
{
    // A magnifying glass with a "1" in the lens; the hot spot is the lens centre.
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 4));
    p.drawEllipse(QPointF(12, 12), 8, 8);
    p.drawLine(QPointF(18, 18), QPointF(28, 28));
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(12, 12), 8, 8);
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(QPointF(18, 18), QPointF(28, 28));
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(12, 7), QPointF(12, 17));
    p.drawLine(QPointF(10, 9), QPointF(12, 7));
    p.end();
    return QCursor(pixmap, 12, 12);
}

QCursor hand()
{
    // An open hand: four fingers over a palm.
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(8, 14, 16, 12), 4, 4);
    for (int i = 0; i < 4; ++i)
        path.addRoundedRect(QRectF(8 + i * 4, 4 + (i == 0 || i == 3 ? 3 : 0), 4, 14), 2, 2);
    path.addRoundedRect(QRectF(3, 14, 7, 4), 2, 2);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(path.simplified());
    p.end();
    return QCursor(pixmap, 16, 16);
}

} // namespace cutter::view_cursor
