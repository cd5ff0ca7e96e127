// FrameEditor: the left button in select and create modes, the right button, cursors
// and the drawing of what is being tracked. Commands are in frame_edit_commands.cpp,
// keys and auto-scroll in frame_keyboard.cpp.
#include "cutter/view/frame_editing/frame_editor.h"

#include "cutter/view/frame_editing/editing_texts.h"
#include "cutter/view/frame_painter.h"
#include "cutter/view/zoom_math.h"
#include "shell_common/qt_geometry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace cutter {

namespace {

// Auto-scroll repeats this often while the cursor stays in a margin.
constexpr int kAutoScrollDelayMs = 100;

} // namespace

FrameEditor::FrameEditor(CTrimoraView& view, core::Prompter& prompter, FrameDialogHost* host)
    : m_view(view), m_doc(view.document()), m_prompter(prompter)
{
    setDialogHost(host);
    m_autoScrollTimer.setSingleShot(true);
    m_autoScrollTimer.setInterval(kAutoScrollDelayMs);
    connect(&m_autoScrollTimer, &QTimer::timeout, this, &FrameEditor::onAutoScrollTimer);
    m_view.setFrameMouseHandler(this);
}

FrameEditor::~FrameEditor()
{
    m_view.setFrameMouseHandler(nullptr);
}

// ---- Coordinates ----

QPoint FrameEditor::toContent(QPoint viewportPoint) const
{
    return viewportPoint + m_view.scrollPosition();
}

QRect FrameEditor::toViewport(const QRect& content) const
{
    return content.translated(-m_view.scrollPosition());
}

Rect FrameEditor::pictureAreaContent() const
{
    const QPoint offset = m_view.centringOffset();
    return {offset.x(), offset.y(), offset.x() + m_view.scaledWidth(), offset.y() + m_view.scaledHeight()};
}

Point FrameEditor::contentToPicture(Point content) const
{
    const QPoint offset = m_view.centringOffset();
    return m_view.ViewToPicture({content.x - offset.x(), content.y - offset.y()});
}

Rect FrameEditor::contentToPicture(const Rect& content) const
{
    const Point topLeft = contentToPicture(Point{content.left, content.top});
    const Point bottomRight = contentToPicture(Point{content.right, content.bottom});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

Rect FrameEditor::pictureToContent(const Rect& picture) const
{
    const QPoint offset = m_view.centringOffset();
    const Point topLeft = m_view.PictureToView({picture.left, picture.top});
    const Point bottomRight = m_view.PictureToView({picture.right, picture.bottom});
    return {topLeft.x + offset.x(), topLeft.y + offset.y(), bottomRight.x + offset.x(), bottomRight.y + offset.y()};
}

QRect FrameEditor::groupRect() const
{
    if (m_doc.SelectedCount() <= 0 || m_view.zoomFactor() <= 0.0)
        return {};
    return selectedFramesRect(m_doc, FrameLayout{m_view.zoomFactor(), m_view.centringOffset(), QPoint(0, 0)});
}

// ---- Mouse ----

void FrameEditor::mousePress(QMouseEvent* event)
{
    if (!m_doc.hasPicture() || m_view.zoomFactor() <= 0.0)
        return;
    // Another button during a drag drops the drag and does nothing else; a left press
    // while tracking means the drag lost its release to a grab elsewhere.
    if (m_gesture != Gesture::None) {
        cancelGesture();
        if (event->button() != Qt::LeftButton)
            return;
    }
    if (event->button() == Qt::LeftButton)
        leftPress(event);
    else if (event->button() == Qt::RightButton)
        rightPress(event);
}

bool FrameEditor::settleBeforeLeftPress()
{
    if (!m_host->propertyDialogHasUnappliedChanges())
        return false;
    if (m_prompter.askYesNo(editing_text::kUnappliedProperties))
        m_host->applyPropertyDialog();
    else
        m_host->discardPropertyDialogChanges();
    return true;
}

void FrameEditor::leftPress(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const Qt::KeyboardModifiers keys = event->modifiers();
    const bool shift = keys & Qt::ShiftModifier;
    const bool ctrl = keys & Qt::ControlModifier;

    // The view has already asked about the property dialog's unapplied changes.
    if (m_view.mouseMode() == kMouseCreate) {
        m_doc.SaveUndo();
        emit commandStatesChanged();
        if (ctrl) {
            numericFrameAt(at, shift);
            return;
        }
        startBand(Gesture::CreateBand, toContent(at), ctrl);
        return;
    }
    if (m_view.mouseMode() != kMouseSelect)
        return;

    const QPoint content = toContent(at);
    m_tracker.setBounds(pictureAreaContent());
    if (m_doc.SelectedCount() > 0) {
        m_tracker.setRect(shell::fromQRect<Rect>(groupRect()));
        const int handle = m_tracker.HitTest(shell::fromQPoint<Point>(content));
        if (handle >= 0) {
            m_tracker.PrepareDrag(ctrl);
            m_view.UpdateSelectionStatus();
            if (shift) {
                startGroupDrag(handle, content);
                return;
            }
            showShiftHint();
        }
    }

    const int hit = m_doc.SelectAt(contentToPicture(shell::fromQPoint<Point>(content)), ctrl ? kSelectToggle : kSelectReplace);
    if (hit < 0) {
        m_tracker.setRect({});
        redrawAll();
        startBand(Gesture::SelectBand, content, ctrl);
        return;
    }
    redrawAll();
    emit commandStatesChanged();

    m_tracker.setRect(shell::fromQRect<Rect>(groupRect()));
    const int handle = m_tracker.HitTest(shell::fromQPoint<Point>(content));
    if (handle >= 0) {
        m_tracker.PrepareDrag(ctrl);
        if (!shift) {
            showShiftHint();
            m_view.UpdateSelectionStatus();
            return;
        }
        startGroupDrag(handle, content);
        return;
    }
    m_view.UpdateSelectionStatus();
}

void FrameEditor::showShiftHint()
{
    if (!m_shiftHintPending)
        return;
    m_shiftHintPending = false;
    m_prompter.tell(editing_text::kShiftHint);
}

void FrameEditor::startBand(Gesture gesture, QPoint content, bool ctrl)
{
    const Rect area = pictureAreaContent();
    // The band starts and stays inside the picture area.
    m_bandStart = QPoint(std::clamp(content.x(), area.left, area.right), std::clamp(content.y(), area.top, area.bottom));
    m_bandEnd = m_bandStart;
    m_bandCtrl = ctrl;
    m_gesture = gesture;
    m_view.viewport()->update();
}

void FrameEditor::startGroupDrag(int handle, QPoint content)
{
    m_dragStartRect = shell::toQRect(m_tracker.rect());
    m_tracker.beginTrack(handle, shell::fromQPoint<Point>(content));
    m_gesture = Gesture::GroupDrag;
}

Rect FrameEditor::bandRect() const
{
    return normalizedRect({m_bandStart.x(), m_bandStart.y(), m_bandEnd.x(), m_bandEnd.y()});
}

void FrameEditor::trackTo(QPoint viewportPoint)
{
    m_lastViewportPoint = viewportPoint;
    const QPoint content = toContent(viewportPoint);
    if (m_gesture == Gesture::GroupDrag) {
        m_tracker.trackTo(shell::fromQPoint<Point>(content));
    } else {
        const Rect area = pictureAreaContent();
        m_bandEnd = QPoint(std::clamp(content.x(), area.left, area.right), std::clamp(content.y(), area.top, area.bottom));
    }
    m_view.viewport()->update();
}

void FrameEditor::mouseMove(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (m_gesture == Gesture::None) {
        updateCursor(at);
        return;
    }
    trackTo(at);
    if (autoScrollStep())
        m_autoScrollTimer.start();
}

void FrameEditor::updateCursor(QPoint at)
{
    if (m_view.mouseMode() == kMouseCreate) {
        m_view.viewport()->setCursor(m_view.viewport()->rect().contains(at) ? Qt::CrossCursor : Qt::ArrowCursor);
        return;
    }
    if (m_view.mouseMode() != kMouseSelect)
        return;
    static constexpr Qt::CursorShape kHandleCursors[9] = {
        Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor,
        Qt::SizeHorCursor,   Qt::SizeVerCursor,   Qt::SizeHorCursor,   Qt::SizeAllCursor,
    };
    CRectTrackerEx probe;
    probe.setRect(shell::fromQRect<Rect>(groupRect()));
    const int handle = m_doc.SelectedCount() > 0 ? probe.HitTest(shell::fromQPoint<Point>(toContent(at))) : -1;
    m_view.viewport()->setCursor(handle >= 0 ? kHandleCursors[handle] : Qt::ArrowCursor);
}

void FrameEditor::mouseRelease(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_gesture == Gesture::None)
        return;
    trackTo(event->position().toPoint());
    m_autoScrollTimer.stop();
    const Gesture gesture = m_gesture;
    m_gesture = Gesture::None;
    switch (gesture) {
    case Gesture::CreateBand: finishCreateBand(event->modifiers() & Qt::ShiftModifier); break;
    case Gesture::SelectBand: finishSelectBand(); break;
    case Gesture::GroupDrag: finishGroupDrag(); break;
    case Gesture::None: break;
    }
    m_view.viewport()->update();
    emit commandStatesChanged();
}

void FrameEditor::cancelGesture()
{
    m_autoScrollTimer.stop();
    if (m_gesture == Gesture::GroupDrag)
        m_tracker.endTrack();
    m_gesture = Gesture::None;
    m_view.viewport()->update();
}

Rect FrameEditor::bandToPicture(const Rect& band) const
{
    Rect onPicture = contentToPicture(band);
    // A band that reached the right or bottom limit ends on the picture's edge, which
    // rounding would otherwise leave a pixel short of it or past it (5001 pixels shown at
    // 50 % are 2501 window pixels, which round back to 5002).
    const Rect area = pictureAreaContent();
    Rect picture;
    m_doc.PictureRect(picture);
    if (band.right >= area.right)
        onPicture.right = picture.right;
    if (band.bottom >= area.bottom)
        onPicture.bottom = picture.bottom;
    return clampToPicture(onPicture);
}

Rect FrameEditor::clampToPicture(const Rect& r) const
{
    Rect picture;
    m_doc.PictureRect(picture);
    return {std::clamp(r.left, 0, picture.right), std::clamp(r.top, 0, picture.bottom),
            std::clamp(r.right, 0, picture.right), std::clamp(r.bottom, 0, picture.bottom)};
}

void FrameEditor::finishCreateBand(bool shift)
{
    const Rect band = bandRect();
    if (band.width() < CRectTrackerEx::kMinimumSize || band.height() < CRectTrackerEx::kMinimumSize)
        m_prompter.tell(editing_text::kFrameTooSmall);
    else
        addFrameAt(bandToPicture(band));
    // Holding SHIFT keeps create mode for the next frame.
    if (!shift)
        m_view.setMouseMode(kMouseSelect);
}

void FrameEditor::addFrameAt(const Rect& pictureRect)
{
    const int index = m_doc.NewFrame();
    if (index < 0) {
        m_prompter.tell(editing_text::kNoMoreFrames);
        return;
    }
    m_doc.GetFrame(index).rect = pictureRect;
    m_doc.DeselectAll();
    m_doc.SelectFrame(index);
    redrawAll();
    selectionChanged();
}

void FrameEditor::finishSelectBand()
{
    // A band that reached the right or bottom limit takes in the frames on the border.
    m_doc.SelectInRect(bandToPicture(bandRect()), m_bandCtrl ? kSelectToggle : kSelectReplace);
    redrawAll();
    selectionChanged();
}

void FrameEditor::finishGroupDrag()
{
    m_tracker.endTrack();
    const QRect moved = shell::toQRect(m_tracker.rect());
    if (moved == m_dragStartRect) {
        m_view.UpdateSelectionStatus();
        return;
    }
    m_doc.SaveUndo();
    m_doc.setFramesUnsaved(true);
    mapSelectedGroup(shell::fromQRect<Rect>(m_dragStartRect), shell::fromQRect<Rect>(moved));
    redrawGroupChange(m_dragStartRect);
    m_view.UpdateSelectionStatus();
}

void FrameEditor::mapSelectedGroup(const Rect& fromContent, const Rect& toContent)
{
    Rect bounds;
    if (!m_doc.SelectedBounds(bounds))
        return;
    const Rect from = contentToPicture(fromContent);
    const Rect to = contentToPicture(toContent);
    Rect picture;
    m_doc.PictureRect(picture);
    const Rect area = pictureAreaContent();
    // Both map the selection's own bounds: edges converted from the window one by one
    // could come out a pixel off in the picture.
    if (fromContent.width() == toContent.width() && fromContent.height() == toContent.height()) {
        // At a zoom that is no whole number the tracker of a group that was only moved
        // could come out a pixel wider or narrower and every frame in it would be
        // scaled: a move shifts the bounds instead. Pushed against an edge of the
        // picture it ends on that edge, which rounding could otherwise leave a pixel short.
        int left = bounds.left + (to.left - from.left);
        int top = bounds.top + (to.top - from.top);
        if (toContent.left <= area.left)
            left = 0;
        else if (toContent.right >= area.right)
            left = picture.right - bounds.width();
        if (toContent.top <= area.top)
            top = 0;
        else if (toContent.bottom >= area.bottom)
            top = picture.bottom - bounds.height();
        left = std::clamp(left, 0, std::max(0, picture.right - bounds.width()));
        top = std::clamp(top, 0, std::max(0, picture.bottom - bounds.height()));
        m_doc.MapSelected(bounds, {left, top, left + bounds.width(), top + bounds.height()});
        return;
    }
    // A resize: an edge the drag left alone stays on its picture pixel; a dragged edge is
    // rounded to the picture and never leaves it, and one that reached the end of the
    // picture area ends on the picture's edge.
    Rect target = bounds;
    if (toContent.left != fromContent.left)
        target.left = toContent.left <= area.left ? 0 : to.left;
    if (toContent.top != fromContent.top)
        target.top = toContent.top <= area.top ? 0 : to.top;
    if (toContent.right != fromContent.right)
        target.right = toContent.right >= area.right ? picture.right : to.right;
    if (toContent.bottom != fromContent.bottom)
        target.bottom = toContent.bottom >= area.bottom ? picture.bottom : to.bottom;
    m_doc.MapSelected(bounds, clampToPicture(target));
}

void FrameEditor::numericFrameAt(QPoint viewportPoint, bool shift)
{
    const QPoint offset = m_view.centringOffset();
    const QPoint scroll = m_view.scrollPosition();
    const int x = std::clamp(viewportPoint.x() - offset.x() + scroll.x(), 0, std::max(0, m_view.scaledWidth() - 10));
    const int y = std::clamp(viewportPoint.y() - offset.y() + scroll.y(), 0, std::max(0, m_view.scaledHeight() - 10));
    const std::optional<Rect> chosen = m_host->askFrameNumbers(m_view.ViewToPicture({x, y}));
    if (!chosen)
        return;
    const Rect onScreen = pictureToContent(*chosen);
    const Rect area = pictureAreaContent();
    if (onScreen.left < area.left || onScreen.top < area.top || onScreen.right > area.right ||
        onScreen.bottom > area.bottom) {
        m_prompter.tell(editing_text::kNumbersOutsidePicture);
        return;
    }
    addFrameAt(*chosen);
    if (!shift)
        m_view.setMouseMode(kMouseSelect);
}

void FrameEditor::rightPress(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Undo after a right click returns to this moment.
    m_doc.ClearUndo();
    m_doc.SaveUndo();
    if (m_view.mouseMode() == kMouseSelect) {
        const QPoint content = toContent(at);
        CRectTrackerEx probe;
        probe.setRect(shell::fromQRect<Rect>(groupRect()));
        const bool onGroup = m_doc.SelectedCount() > 0 && probe.HitTest(shell::fromQPoint<Point>(content)) >= 0;
        if (shift || !onGroup) {
            m_doc.SelectAt(contentToPicture(shell::fromQPoint<Point>(content)), shift ? kSelectToggle : kSelectReplace);
            redrawAll();
        }
    }
    selectionChanged();
    showContextMenu(at);
}

// ---- Drawing ----

void FrameEditor::paintOverlay(QPainter& painter)
{
    if (m_gesture == Gesture::None)
        return;
    const QRect shown = m_gesture == Gesture::GroupDrag ? shell::toQRect(normalizedRect(m_tracker.rect()))
                                                        : shell::toQRect(bandRect());
    if (shown.isEmpty())
        return;
    // A focus rectangle: dotted and inverted, so that it shows on any picture.
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(toViewport(shown).adjusted(0, 0, -1, -1));
    painter.restore();
}

// ---- Redraws ----

void FrameEditor::redrawGroupChange(const QRect& oldGroup)
{
    // Both areas, each enlarged by 2 pixels for the outline and the handles.
    m_view.viewport()->update(toViewport(oldGroup).adjusted(-2, -2, 2, 2));
    m_view.viewport()->update(toViewport(groupRect()).adjusted(-2, -2, 2, 2));
}

void FrameEditor::redrawAll()
{
    m_view.viewport()->update();
}

void FrameEditor::selectionChanged()
{
    m_view.UpdateSelectionStatus();
    emit commandStatesChanged();
}

} // namespace cutter
