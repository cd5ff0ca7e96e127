#include "cutter/view/frame_painter.h"

#include "cutter/view/tracker_painter.h"
#include "cutter/view/zoom_math.h"
#include "shell_common/qt_geometry.h"
#include "shell_common/utf8_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

namespace cutter {

namespace {

constexpr int kNamePixelHeight = 16;
constexpr int kNameMargin = 5;
constexpr int kKeyMarkerSize = 10;
constexpr int kGroupHandleSize = 6;

} // namespace

QRect frameViewRect(const Rect& pictureRect, const FrameLayout& layout)
{
    const int dx = layout.offset.x() - layout.scroll.x();
    const int dy = layout.offset.y() - layout.scroll.y();
    return shell::toQRect(Rect{zoom::pictureToView(pictureRect.left, layout.factor) + dx,
                        zoom::pictureToView(pictureRect.top, layout.factor) + dy,
                        zoom::pictureToView(pictureRect.right, layout.factor) + dx,
                        zoom::pictureToView(pictureRect.bottom, layout.factor) + dy});
}

QRect selectedFramesRect(const CTrimoraDoc& doc, const FrameLayout& layout)
{
    QRect group;
    for (int i = 0; i < kFrameLimit; ++i)
        if (doc.IsSelected(i))
            group = group.united(frameViewRect(doc.GetFrame(i).rect, layout));
    return group;
}

QRect layOutFrameTrackers(CTrimoraDoc& doc, const FrameLayout& layout)
{
    QRect group;
    for (int i = 0; i < kFrameLimit; ++i) {
        WkFrame& frame = doc.GetFrame(i);
        if (frame.state == kFrameFree)
            continue;
        const QRect r = frameViewRect(frame.rect, layout);
        frame.tracker.rect = shell::fromQRect<Rect>(r);
        if (frame.state == kFrameSelected)
            group = group.united(r);
    }
    return group;
}

QFont frameNameFont(int pixelHeight)
{
    QFont font;
    // The name the frames have always asked for, then the Gothic faces fontconfig has here.
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                      QStringLiteral("IPAPゴシック"), QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(pixelHeight);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void drawFrameName(QPainter& painter, const QRect& frameRect, const QString& name, int margin)
{
    const QRect area = frameRect.adjusted(margin, 0, -margin, 0);
    if (area.isEmpty())
        return;
    const QFontMetrics metrics(painter.font());
    const int textWidth = metrics.horizontalAdvance(name);
    const Qt::Alignment horizontal = textWidth <= area.width() ? Qt::AlignHCenter : Qt::AlignRight;
    // A name wider than its frame shows its end, the part that tells frames apart. It is
    // clipped to the narrowed frame, so that redrawing a frame's own area (a move, an
    // arrangement, a new name) leaves no piece of it behind.
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.drawText(area, int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), name);
    painter.restore();
}

void drawFrameShape(QPainter& painter, const QRect& rect, int displayMode, core::COLORREF colour)
{
    painter.save();
    switch (displayMode) {
    case 1:
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.fillRect(rect, Qt::black);
        break;
    case 2: {
        const QColor c(core::redOf(colour), core::greenOf(colour), core::blueOf(colour));
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), c);
        painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), c);
        painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), c);
        painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), c);
        break;
    }
    default: {
        // Each outline pixel is touched once: XOR twice would erase it again.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        const QColor white(255, 255, 255);
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), white);
        if (rect.height() > 1) {
            painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), white);
            if (rect.height() > 2) {
                painter.fillRect(QRect(rect.left(), rect.top() + 1, 1, rect.height() - 2), white);
                if (rect.width() > 1)
                    painter.fillRect(QRect(rect.right(), rect.top() + 1, 1, rect.height() - 2), white);
            }
        }
        break;
    }
    }
    painter.restore();
}

void paintFrames(QPainter& painter, const CTrimoraDoc& doc, const FramePaintOptions& options)
{
    const int selected = doc.SelectedCount();
    if (options.namesShown) {
        painter.setFont(frameNameFont(kNamePixelHeight));
    }
    for (int i = 0; i < kFrameLimit; ++i) {
        const WkFrame& frame = doc.GetFrame(i);
        if (frame.state == kFrameFree)
            continue;
        const QRect r = shell::toQRect(frame.tracker.rect);
        drawFrameShape(painter, r, options.displayMode, options.frameColour);
        if (options.namesShown) {
            painter.save();
            painter.setPen(QColor(255, 0, 0));
            drawFrameName(painter, r, shell::toQString(frame.outputName), kNameMargin);
            painter.restore();
        }
        if (selected > 1 && frame.state == kFrameSelected) {
            drawTracker(painter, r, tracker_style::kDottedLine, 0);
            if (i == doc.KeyIndex())
                drawTracker(painter, QRect(r.topLeft(), QSize(kKeyMarkerSize, kKeyMarkerSize)),
                            tracker_style::kHatchInside | tracker_style::kResizeInside |
                                tracker_style::kDottedLine,
                            0);
        }
    }
}

void paintGroupTracker(QPainter& painter, const QRect& groupRect)
{
    if (groupRect.isEmpty())
        return;
    drawTracker(painter, groupRect, tracker_style::kResizeInside | tracker_style::kDottedLine,
                kGroupHandleSize);
}

} // namespace cutter
