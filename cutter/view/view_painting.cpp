// CTrimoraView: painting the picture at the current zoom and the frames over it.
#include "cutter/view/trimora_view.h"

#include "core/dib.h"
#include "cutter/view/display_picture.h"
#include "cutter/view/frame_painter.h"
#include "cutter/view/visible_part.h"
#include "shell_common/picture_image.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace cutter {

namespace {

QColor toQColor(core::COLORREF c)
{
    return QColor(core::redOf(c), core::greenOf(c), core::blueOf(c));
}

// The crop repeated into window pixels by the plan's column and row maps.
QImage repeatPixels(const QImage& crop, const VisiblePlan& plan)
{
    QImage out(plan.width, plan.height, QImage::Format_RGB32);
    if (out.isNull() || crop.isNull())
        return {};
    int previousRow = -1;
    for (int y = 0; y < plan.height; ++y) {
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        const int sourceRow = plan.rows[size_t(y)];
        if (sourceRow == previousRow) {
            std::memcpy(dst, out.constScanLine(y - 1), size_t(plan.width) * sizeof(QRgb));
            continue;
        }
        const auto* src = reinterpret_cast<const QRgb*>(crop.constScanLine(sourceRow));
        for (int x = 0; x < plan.width; ++x)
            dst[x] = src[plan.columns[size_t(x)]];
        previousRow = sourceRow;
    }
    return out;
}

} // namespace

void CTrimoraView::paintEvent(QPaintEvent* /*event*/)
{
    const QSize size = viewport()->size();
    if (size.isEmpty())
        return;
    // Frames are drawn with XOR and inversion: compose on an opaque image of our own so
    // that those operations see the picture's pixels whatever the window surface is.
    QImage frame(size, QImage::Format_RGB32);
    if (frame.isNull())
        return;
    {
        QPainter painter(&frame);
        painter.fillRect(frame.rect(), toQColor(m_settings.backgroundColour));
        if (m_doc.hasPicture() && m_zoom.factor > 0.0) {
            paintPicture(painter);
            const FrameLayout layout{m_zoom.factor, QPoint(m_offsetX, m_offsetY), scrollPosition()};
            m_groupRect = layOutFrameTrackers(m_doc, layout);
            paintFrames(painter, m_doc,
                        FramePaintOptions{m_settings.displayMode, m_settings.frameColour,
                                          m_settings.frameNamesShown != 0});
            paintGroupTracker(painter, m_groupRect);
            if (m_frameHandler)
                m_frameHandler->paintOverlay(painter);
        }
        // The zoom-rectangle tool's rubber band, inverted so that it shows on any picture.
        if (m_banding && !m_band.isEmpty()) {
            painter.setCompositionMode(QPainter::RasterOp_NotDestination);
            painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(m_band.adjusted(0, 0, -1, -1));
        }
    }
    QPainter out(viewport());
    out.drawImage(0, 0, frame);
}

void CTrimoraView::paintPicture(QPainter& painter)
{
    if (m_large) {
        paintLargePicture(painter);
        return;
    }
    if (m_screenStale) {
        m_screenImage = shell::pictureToImage(m_display->picture());
        m_screenStale = false;
    }
    if (m_screenImage.isNull())
        return;
    const QPoint scroll = scrollPosition();
    m_originX = m_offsetX;
    m_originY = m_offsetY;
    painter.drawImage(m_originX - scroll.x(), m_originY - scroll.y(), m_screenImage);
}

void CTrimoraView::paintLargePicture(QPainter& painter)
{
    const std::optional<core::DibLayout> shown = core::inspectDib(m_display->picture());
    if (!shown)
        return;
    const QPoint scroll = scrollPosition();
    const zoom::Size client = clientSize();
    const VisiblePlan plan = planVisiblePart(client, m_offsetX ? 0 : scroll.x(), m_offsetY ? 0 : scroll.y(),
                                             {shown->width, shown->height}, {m_scaledWidth, m_scaledHeight},
                                             m_zoom.factor);
    m_originX = m_offsetX;
    m_originY = m_offsetY;
    if (plan.empty())
        return;
    const core::Picture crop = m_doc.worker().CropPicture(plan.source, m_display->picture());
    QImage image = shell::pictureToImage(crop);
    if (image.isNull())
        return;
    if (!plan.columns.empty())
        image = repeatPixels(image, plan);
    painter.drawImage(m_originX, m_originY, image);
}

} // namespace cutter
