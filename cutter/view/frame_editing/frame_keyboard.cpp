// FrameEditor: the arrow keys on the selection, ESC and the menu key, and the scrolling
// of the view while a drag nears the window's edge.
#include "cutter/view/frame_editing/frame_editor.h"

#include "shell_common/qt_geometry.h"


#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace cutter {

namespace {

// A drag this close to a window edge scrolls the picture by one step.
constexpr int kAutoScrollMargin = 10;
constexpr int kAutoScrollStep = 20;

// How far a scroll bar may still move in a direction (-1 or 1).
bool canScroll(const QScrollBar* bar, int direction)
{
    return direction < 0 ? bar->value() > bar->minimum() : bar->value() < bar->maximum();
}

} // namespace

bool FrameEditor::keyPress(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        if (m_gesture == Gesture::None)
            return false;
        cancelGesture();
        return true;
    case Qt::Key_Menu:
        if (!m_doc.hasPicture())
            return false;
        showContextMenu(QPoint(5, 5));
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return arrowKey(event);
    default:
        return false;
    }
}

int FrameEditor::arrowStep(bool shift) const
{
    const double factor = m_view.zoomFactor();
    if (factor <= 1.0)
        return shift ? 10 : 1;
    return shift ? 20 : std::max(2, int(factor));
}

bool FrameEditor::arrowKey(QKeyEvent* event)
{
    if (!m_doc.hasPicture() || m_doc.SelectedCount() <= 0 || m_view.zoomFactor() <= 0.0)
        return false;
    if (m_gesture != Gesture::None)
        return true;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int step = arrowStep(shift);
    const QRect oldGroup = groupRect();
    Rect r = shell::fromQRect<Rect>(oldGroup);
    const Rect from = r;
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = -step; break;
    default: dy = step; break;
    }
    if (ctrl) {
        // CTRL resizes: the right edge across, the bottom edge up and down.
        r.right += dx;
        r.bottom += dy;
    } else {
        r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    }
    CRectTrackerEx limits;
    limits.setBounds(pictureAreaContent());
    r = limits.AdjustRect(CRectTrackerEx::kHandleInside, r);
    r.right = std::max(r.right, r.left + CRectTrackerEx::kMinimumSize);
    r.bottom = std::max(r.bottom, r.top + CRectTrackerEx::kMinimumSize);
    // No undo snapshot and no unsaved mark: keyboard moves are small corrections.
    mapSelectedGroup(from, r);
    redrawGroupChange(oldGroup);
    m_view.UpdateSelectionStatus();
    return true;
}

bool FrameEditor::autoScrollStep()
{
    if (m_gesture == Gesture::None)
        return false;
    const QPoint offset = m_view.centringOffset();
    if (offset.x() != 0 && offset.y() != 0)
        return false;
    const QSize client = m_view.viewport()->size();
    const QPoint p = m_lastViewportPoint;
    const QScrollBar* across = m_view.horizontalScrollBar();
    const QScrollBar* down = m_view.verticalScrollBar();
    int dx = 0;
    int dy = 0;
    if (p.x() < kAutoScrollMargin && canScroll(across, -1))
        dx = -kAutoScrollStep;
    else if (p.x() >= client.width() - kAutoScrollMargin && canScroll(across, 1))
        dx = kAutoScrollStep;
    if (p.y() < kAutoScrollMargin && canScroll(down, -1))
        dy = -kAutoScrollStep;
    else if (p.y() >= client.height() - kAutoScrollMargin && canScroll(down, 1))
        dy = kAutoScrollStep;
    if (dx == 0 && dy == 0)
        return false;
    const QPoint before = m_view.scrollPosition();
    m_view.setScrollPosition(before + QPoint(dx, dy));
    if (m_view.scrollPosition() == before)
        return false;
    // The anchored edges are kept in content coordinates and so stay on the picture; the
    // dragged ones follow the cursor onto what scrolled into view.
    trackTo(p);
    return true;
}

void FrameEditor::onAutoScrollTimer()
{
    if (autoScrollStep())
        m_autoScrollTimer.start();
}

} // namespace cutter
