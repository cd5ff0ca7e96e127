#include "cutter/tools/windows/batch_marks.h"

#include "cutter/tools/batch/batch_settings.h"

#include <QPainter>
#include <QPolygon>

namespace cutter {

QIcon batchMarkIcon(int mark)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    if (mark == kMarkForeign || mark == kMarkProcessed) {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor fill = mark == kMarkProcessed ? QColor(0x20, 0x50, 0xE0) : QColor(0x90, 0x30, 0xC0);
        p.setPen(fill.darker(150));
        p.setBrush(fill);
        p.drawPolygon(QPolygon({QPoint(8, 2), QPoint(14, 8), QPoint(8, 14), QPoint(2, 8)}));
    }
    return QIcon(pixmap);
}

} // namespace cutter
