/*
 * Filters input on watched widgets: while the busy callback returns true, mouse buttons, keys,
 * shortcuts, context menus and drag and drop are swallowed, and everything else passes on. The
 * callback is asked at each such event, so no other signal is needed.
 */
#include "browser/shell/busy_input_gate.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QEvent>
#include <QWidget>

namespace browser {

BusyInputGate::BusyInputGate(std::function<bool()> busy, QObject* parent) : QObject(parent), m_busy(std::move(busy)) {}

void BusyInputGate::watch(QWidget* widget)
{
    widget->installEventFilter(this);
    // A scroll area's mouse input arrives at its viewport, not at the area itself.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        area->viewport()->installEventFilter(this);
}

bool BusyInputGate::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        if (!m_busy())
            break;
        // Ignoring the drag refuses the drop while busy.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)
            static_cast<QDragMoveEvent*>(event)->ignore();
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace browser
