// CTrimoraView: scrolling by wheel, keys and ALT-drag, the zoom tools' mouse gestures,
// and what reaches the frame editor.
#include "cutter/view/trimora_view.h"

#include "cutter/view/view_cursors.h"
#include "cutter/view/zoom_math.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace cutter {

void CTrimoraView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateCentring();
    viewport()->update();
}

void CTrimoraView::scrollContentsBy(int /*dx*/, int /*dy*/)
{
    viewport()->update();
}

void CTrimoraView::scrollBy(int dx, int dy)
{
    if (dx)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    if (dy)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

void CTrimoraView::wheelEvent(QWheelEvent* event)
{
    // 120 units a notch, 15 pixels a notch.
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    const int step = -delta / 8;
    const zoom::Size client = clientSize();
    if (m_scaledHeight > client.height)
        scrollBy(0, step);
    else if (m_scaledWidth > client.width)
        scrollBy(step, 0);
    event->accept();
}

void CTrimoraView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && (m_mouseMode == kMouseZoomRect || m_mouseMode == kMouseZoom100)) {
        setMouseMode(kMouseSelect);
        return;
    }
    if (m_frameHandler && m_frameHandler->keyPress(event))
        return;

    const zoom::Size client = clientSize();
    const bool wide = m_scaledWidth > client.width;
    const bool tall = m_scaledHeight > client.height;
    const int lineX = horizontalScrollBar()->singleStep();
    const int lineY = verticalScrollBar()->singleStep();
    const bool keypad = (event->modifiers() & Qt::KeypadModifier) != 0;
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
    case Qt::Key_PageUp: dy = -verticalScrollBar()->pageStep(); break;
    case Qt::Key_PageDown: dy = verticalScrollBar()->pageStep(); break;
    case Qt::Key_Home:
        if (!keypad) {
            setScrollPosition({0, 0});
            return;
        }
        dx = -lineX, dy = -lineY; // keypad 7
        break;
    case Qt::Key_End:
        if (!keypad) {
            setScrollPosition({horizontalScrollBar()->maximum(), verticalScrollBar()->maximum()});
            return;
        }
        dx = -lineX, dy = lineY; // keypad 1
        break;
    case Qt::Key_8: dy = -lineY; break;
    case Qt::Key_2: dy = lineY; break;
    case Qt::Key_4: dx = -lineX; break;
    case Qt::Key_6: dx = lineX; break;
    case Qt::Key_7: dx = -lineX, dy = -lineY; break;
    case Qt::Key_9: dx = lineX, dy = -lineY; break;
    case Qt::Key_1: dx = -lineX, dy = lineY; break;
    case Qt::Key_3: dx = lineX, dy = lineY; break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The arrows act on selected frames only (the frame editor has them then); they
        // never scroll, as a scroll area's arrows otherwise would.
        event->accept();
        return;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    // The digits scroll only from the numeric keypad.
    const bool digit = event->key() >= Qt::Key_1 && event->key() <= Qt::Key_9;
    if (digit && !keypad) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    scrollBy(wide ? dx : 0, tall ? dy : 0);
}

void CTrimoraView::mousePressEvent(QMouseEvent* event)
{
    if (!m_doc.hasPicture() || event->button() != Qt::LeftButton) {
        if (m_frameHandler && m_doc.hasPicture())
            m_frameHandler->mousePress(event);
        return;
    }
    if (m_frameHandler && m_frameHandler->settleBeforeLeftPress())
        return;
    const QPoint at = event->position().toPoint();
    if (m_mouseMode == kMouseZoomRect) {
        m_banding = true;
        m_bandStart = at;
        m_band = QRect(at, at);
        return;
    }
    if (m_mouseMode == kMouseZoom100) {
        zoom100At(at);
        return;
    }
    if (m_mouseMode == kMouseSelect && (event->modifiers() & Qt::AltModifier)) {
        m_handScrolling = true;
        m_handLast = event->globalPosition().toPoint();
        viewport()->setCursor(view_cursor::hand());
        return;
    }
    if (m_frameHandler)
        m_frameHandler->mousePress(event);
}

void CTrimoraView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_handScrolling) {
        const QPoint now = event->globalPosition().toPoint();
        const QPoint moved = now - m_handLast;
        m_handLast = now;
        const zoom::Size client = clientSize();
        // The picture follows the hand: moving right shows more of the left.
        scrollBy(m_scaledWidth > client.width ? -moved.x() : 0, m_scaledHeight > client.height ? -moved.y() : 0);
        return;
    }
    if (m_banding) {
        m_band = QRect(m_bandStart, event->position().toPoint()).normalized();
        viewport()->update();
        return;
    }
    if (m_frameHandler)
        m_frameHandler->mouseMove(event);
}

void CTrimoraView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_handScrolling && event->button() == Qt::LeftButton) {
        m_handScrolling = false;
        setMouseMode(m_mouseMode);
        return;
    }
    if (m_banding && event->button() == Qt::LeftButton) {
        m_banding = false;
        const QRect band = QRect(m_bandStart, event->position().toPoint()).normalized();
        m_band = QRect();
        zoomRectangleDone(band);
        return;
    }
    if (m_frameHandler)
        m_frameHandler->mouseRelease(event);
}

void CTrimoraView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_frameHandler)
        m_frameHandler->mouseDoubleClick(event);
}

void CTrimoraView::zoomRectangleDone(QRect band)
{
    setMouseMode(kMouseSelect);
    const zoom::Size picture = pictureSize();
    if (picture.width <= 0 || m_zoom.factor <= 0.0)
        return;
    // From window pixels to zoomed picture pixels, limited to the picture.
    const QPoint scroll = scrollPosition();
    const QRect onPicture(QPoint(0, 0), QSize(m_scaledWidth, m_scaledHeight));
    QRect r = band.translated(scroll.x() - m_originX, scroll.y() - m_originY);
    r = r.intersected(onPicture);
    if (r.isEmpty())
        return;
    // In picture pixels.
    int left = r.left();
    int top = r.top();
    int right = r.left() + r.width();
    int bottom = r.top() + r.height();
    if (m_zoom.factor != 1.0) {
        left = zoom::viewToPicture(left, m_zoom.factor);
        top = zoom::viewToPicture(top, m_zoom.factor);
        right = zoom::viewToPicture(right, m_zoom.factor);
        bottom = zoom::viewToPicture(bottom, m_zoom.factor);
    }
    const zoom::Size rect{std::max(1, right - left), std::max(1, bottom - top)};
    const zoom::Size client = fullClientSize();
    const double factor = zoom::rectangleFactor(rect, client);
    // The rectangle's centre comes to the middle of the window.
    const double centreX = (left + right) / 2.0;
    const double centreY = (top + bottom) / 2.0;
    m_freeZoomScroll = QPoint(std::max(0, int(centreX * factor - client.width / 2.0)),
                              std::max(0, int(centreY * factor - client.height / 2.0)));
    m_freeZoomFromTool = true;
    m_zoom.index = zoom::kFreeZoom;
    m_zoom.factor = factor;
    ApplyFreeZoom();
    announceZoom();
}

void CTrimoraView::zoom100At(QPoint point)
{
    const QPoint scroll = scrollPosition();
    // A centred picture has no scroll range, so its scroll position is 0.
    const int x = point.x() - std::max(m_originX, 0) + scroll.x();
    const int y = point.y() - std::max(m_originY, 0) + scroll.y();
    const Point onPicture = ViewToPicture({x, y});
    SetZoom(zoom::kIndex100);
    const zoom::Size client = clientSize();
    setScrollPosition({std::max(0, onPicture.x - client.width / 2), std::max(0, onPicture.y - client.height / 2)});
    setMouseMode(kMouseSelect);
}

} // namespace cutter
