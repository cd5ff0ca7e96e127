#include "support/drag_delivery.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QWindow>

namespace testpic {

Qt::DropAction deliverDrag(QWidget& window, const QMimeData& data, const std::vector<QPoint>& points,
                           Qt::DropActions actions, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys)
{
    QWindow* handle = window.windowHandle();
    if (handle == nullptr || points.empty())
        return Qt::IgnoreAction;
    Qt::DropAction accepted = Qt::IgnoreAction;
    for (size_t i = 0; i < points.size(); ++i) {
        const QPoint at = points[i];
        if (i == 0) {
            QDragEnterEvent enter(at, actions, &data, buttons, keys);
            QApplication::sendEvent(handle, &enter);
            if (enter.isAccepted() && enter.dropAction() != Qt::IgnoreAction)
                accepted = enter.dropAction();
        }
        QDragMoveEvent move(at, actions, &data, buttons, keys);
        if (accepted != Qt::IgnoreAction && (actions & accepted)) {
            move.setDropAction(accepted);
            move.accept();
        }
        QApplication::sendEvent(handle, &move);
        accepted = move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
    }
    if (accepted == Qt::IgnoreAction) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(handle, &leave);
        return Qt::IgnoreAction;
    }
    QDropEvent drop(QPointF(points.back()), actions, &data, buttons, keys);
    QApplication::sendEvent(handle, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

} // namespace testpic
