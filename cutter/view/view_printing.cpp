// CTrimoraView: printing and print preview. The page carries the document's title and
// the picture fitted below it with the frames drawn over it.
#include "cutter/view/trimora_view.h"

#include "core/dib.h"
#include "cutter/view/frame_painter.h"
#include "cutter/view/print_layout.h"
#include "shell_common/picture_image.h"
#include "shell_common/utf8_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>

namespace cutter {

namespace {

constexpr core::COLORREF kPrintBackground = 0xFFFFFF;

// The title on one line of the title box, cut with an ellipsis when it is too long.
void printTitle(QPainter& painter, const PrintLayout& layout, const QString& title)
{
    QFont font = frameNameFont(layout.titleFontPixels);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRect box(layout.title.left, layout.title.top, layout.title.width, layout.title.height);
    const QString shown = QFontMetrics(font).elidedText(title, Qt::ElideRight, box.width());
    painter.drawText(box, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine), shown);
}

} // namespace

void CTrimoraView::printPage(QPrinter& printer)
{
    if (!m_doc.hasPicture())
        return;
    // A kept alpha channel prints over white paper, not over the window's background.
    core::Picture picture = m_doc.picture();
    if (m_doc.alphaKept()) {
        core::Picture flat = m_doc.pngObject().RecordToPicture(core::CPngLoad::AlphaMode::Blend, kPrintBackground);
        if (flat)
            picture = std::move(flat);
    }
    const std::optional<core::DibLayout> source = core::inspectDib(picture);
    if (!source)
        return;

    QPainter painter;
    if (!painter.begin(&printer))
        return;
    const double scale = printer.resolution() / 25.4;
    const PrintLayout layout =
        layOutPrintPage(painter.device()->width(), painter.device()->height(), scale, {source->width, source->height});
    printTitle(painter, layout, shell::toQString(m_doc.title()));
    if (layout.picture.width <= 0) {
        painter.end();
        return;
    }

    // The frames are inverted in the picture's own pixels, which printers cannot do:
    // they are drawn into a raster of the picture first, never larger than the picture
    // itself so that a high-resolution page does not blow the picture up in memory.
    const double rasterScale = std::min(layout.pictureScale, 1.0);
    const core::Picture raster = rasterScale < 1.0 ? m_doc.worker().ScalePicture(picture, rasterScale) : picture;
    QImage image = shell::pictureToImage(raster);
    if (image.isNull()) {
        painter.end();
        return;
    }
    {
        QPainter onRaster(&image);
        const FrameLayout rasterLayout{rasterScale, QPoint(), QPoint()};
        const int mode = m_settings.displayMode == kDisplayOutlineXor ? kDisplayOutlineXor : kDisplayAreaInvert;
        for (int i = 0; i < kFrameLimit; ++i) {
            const WkFrame& frame = m_doc.GetFrame(i);
            if (frame.state != kFrameFree)
                drawFrameShape(onRaster, frameViewRect(frame.rect, rasterLayout), mode, 0);
        }
    }
    const QRect target(layout.picture.left, layout.picture.top, layout.picture.width, layout.picture.height);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);

    if (m_settings.frameNamesShown) {
        painter.setFont(frameNameFont(layout.titleFontPixels));
        painter.setPen(Qt::black);
        const FrameLayout pageLayout{layout.pictureScale, target.topLeft(), QPoint()};
        for (int i = 0; i < kFrameLimit; ++i) {
            const WkFrame& frame = m_doc.GetFrame(i);
            if (frame.state == kFrameFree)
                continue;
            painter.drawText(frameViewRect(frame.rect, pageLayout),
                             int(Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip),
                             shell::toQString(frame.outputName));
        }
    }
    painter.end();
}

QPrinter& CTrimoraView::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void CTrimoraView::OnFilePrint()
{
    if (!canPrint())
        return;
    viewport()->repaint();
    QPrintDialog dialog(&printer(), this);
    if (dialog.exec() == QDialog::Accepted)
        printPage(printer());
}

void CTrimoraView::OnFilePrintPreview()
{
    if (!canPrint())
        return;
    viewport()->repaint();
    QPrintPreviewDialog preview(&printer(), this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) { printPage(*printer); });
    preview.exec();
}

} // namespace cutter
