#pragma once
// A drag within the program, as Qt's own drag delivers it to a window when the target is
// a window of the same program: the offscreen platform runs no drag of its own, so a test
// passes the events to the window here.

#include <QMimeData>
#include <QPoint>
#include <QWidget>

#include <vector>

namespace testpic {

// The pointer passes the points (in window's coordinates) with the buttons and keys held,
// then lets go: an enter and a move at the first point, a move at each next one (offered
// with the action last accepted), and a drop where the last move was accepted, else a
// leave. The action the drop took, or Qt::IgnoreAction.
Qt::DropAction deliverDrag(QWidget& window, const QMimeData& data, const std::vector<QPoint>& points,
                           Qt::DropActions actions, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys);

} // namespace testpic
