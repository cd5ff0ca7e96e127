#include "cutter/dialogs/mesh_illustration.h"

#include <QPainter>
#include <QPainterPath>

namespace cutter {
namespace {

// The drawing's own coordinates; the widget scales them to its size.
constexpr QSizeF kCanvas{420, 228};
constexpr QRectF kPicture{10, 10, 400, 208};
constexpr double kLeft = 90, kTop = 62;          // the first frame
constexpr double kW = 72, kH = 44, kDx = 22, kDy = 22;
constexpr int kColumns = 3, kRows = 2;

const QColor kPictureFill(226, 232, 240);
const QColor kFrameLine(40, 40, 40);
const QColor kMeasure(24, 72, 170);

double columnLeft(int k)
{
    return kLeft + k * (kW + kDx);
}

double rowTop(int r)
{
    return kTop + r * (kH + kDy);
}

void arrowHead(QPainter& p, QPointF tip, QPointF from)
{
    const QLineF back(tip, from);
    QLineF side1 = back;
    side1.setLength(6);
    QLineF side2 = side1;
    side1.setAngle(back.angle() + 25);
    side2.setAngle(back.angle() - 25);
    QPainterPath head(tip);
    head.lineTo(side1.p2());
    head.lineTo(side2.p2());
    head.closeSubpath();
    p.fillPath(head, kMeasure);
}

// A dimension line with arrow heads at both ends.
void dimension(QPainter& p, QPointF a, QPointF b)
{
    p.drawLine(a, b);
    arrowHead(p, a, b);
    arrowHead(p, b, a);
}

void label(QPainter& p, QPointF centre, const QString& text)
{
    const QRectF box(centre.x() - 20, centre.y() - 9, 40, 18);
    p.drawText(box, Qt::AlignCenter, text);
}

// A bracket over a run of frames with its count's name.
void bracket(QPainter& p, QPointF a, QPointF b, QPointF tickDirection)
{
    p.drawLine(a, b);
    p.drawLine(a, a + tickDirection);
    p.drawLine(b, b + tickDirection);
}

} // namespace

MeshIllustration::MeshIllustration(QWidget* parent) : QWidget(parent)
{
    setObjectName("meshIllustration");
}

QSize MeshIllustration::sizeHint() const
{
    return kCanvas.toSize();
}

QSize MeshIllustration::minimumSizeHint() const
{
    return (kCanvas * 0.75).toSize();
}

void MeshIllustration::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double scale = std::min(width() / kCanvas.width(), height() / kCanvas.height());
    p.translate((width() - kCanvas.width() * scale) / 2, (height() - kCanvas.height() * scale) / 2);
    p.scale(scale, scale);

    p.setPen(QPen(Qt::gray, 1));
    p.setBrush(kPictureFill);
    p.drawRect(kPicture);

    p.setPen(QPen(kFrameLine, 1.5));
    p.setBrush(Qt::white);
    for (int r = 0; r < kRows; ++r) {
        for (int k = 0; k < kColumns; ++k)
            p.drawRect(QRectF(columnLeft(k), rowTop(r), kW, kH));
    }

    QFont font = p.font();
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);

    const double gridRight = columnLeft(kColumns - 1) + kW;
    const double gridBottom = rowTop(kRows - 1) + kH;
    const double below = gridBottom + 18;    // W and DX under the grid
    const double aside = kLeft - 42;         // H and DY left of the grid

    // Extension lines from the frames out to the dimension lines.
    p.setPen(QPen(kMeasure, 1, Qt::DashLine));
    for (double x : {kLeft, kLeft + kW, columnLeft(1)})
        p.drawLine(QPointF(x, gridBottom), QPointF(x, below + 4));
    for (double y : {rowTop(0) + kH, rowTop(1), gridBottom})
        p.drawLine(QPointF(kLeft, y), QPointF(aside - 4, y));

    p.setPen(QPen(kMeasure, 1.2));
    dimension(p, {kPicture.left(), kTop + kH / 2}, {kLeft, kTop + kH / 2});
    label(p, {(kPicture.left() + kLeft) / 2, kTop + kH / 2 - 10}, QStringLiteral("X"));
    dimension(p, {kLeft - 14, kPicture.top()}, {kLeft - 14, kTop});
    label(p, {kLeft - 30, (kPicture.top() + kTop) / 2}, QStringLiteral("Y"));

    dimension(p, {kLeft, below}, {kLeft + kW, below});
    label(p, {kLeft + kW / 2, below + 12}, QStringLiteral("W"));
    dimension(p, {kLeft + kW, below}, {columnLeft(1), below});
    label(p, {kLeft + kW + kDx / 2, below + 12}, QStringLiteral("DX"));

    dimension(p, {aside, rowTop(1)}, {aside, gridBottom});
    label(p, {aside - 22, rowTop(1) + kH / 2}, QStringLiteral("H"));
    dimension(p, {aside, rowTop(0) + kH}, {aside, rowTop(1)});
    label(p, {aside - 22, rowTop(0) + kH + kDy / 2}, QStringLiteral("DY"));

    const double over = kTop - 12;
    bracket(p, {kLeft, over}, {gridRight, over}, {0, 6});
    label(p, {(kLeft + gridRight) / 2, over - 9}, QStringLiteral("NX"));
    const double right = gridRight + 14;
    bracket(p, {right, kTop}, {right, gridBottom}, {-6, 0});
    label(p, {right + 20, (kTop + gridBottom) / 2}, QStringLiteral("NY"));
}

} // namespace cutter
