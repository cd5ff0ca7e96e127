// Paints the programs' icons for the desktop's icon theme: the cutter (a photograph with
// a crop frame and its handles), the browser (a sheet of thumbnails) and frame layout
// files (a page of frames), each as PNG files of the theme's sizes.
// Usage: paint_icons OUTPUT_FOLDER SIZE...
//   writes OUTPUT_FOLDER/SIZExSIZE/apps/{trimora,mirune}.png and
//          OUTPUT_FOLDER/SIZExSIZE/mimetypes/application-x-trimora-layout.png

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Every icon is drawn on a 256 x 256 canvas and scaled; small sizes drop fine detail.
constexpr double kCanvas = 256;

// A small landscape: sky, sun, two hills, inside the rectangle r.
void paintLandscape(QPainter& p, const QRectF& r)
{
    p.save();
    p.setClipRect(r);
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(0x5d, 0xa9, 0xe9));
    sky.setColorAt(1, QColor(0xc8, 0xe6, 0xfa));
    p.fillRect(r, sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xc8, 0x3d));
    const double sun = r.width() * 0.13;
    p.drawEllipse(QPointF(r.left() + r.width() * 0.74, r.top() + r.height() * 0.28), sun, sun);
    QPainterPath far;
    far.moveTo(r.left(), r.top() + r.height() * 0.72);
    far.quadTo(r.left() + r.width() * 0.3, r.top() + r.height() * 0.38, r.left() + r.width() * 0.62,
               r.top() + r.height() * 0.70);
    far.lineTo(r.right(), r.top() + r.height() * 0.62);
    far.lineTo(r.bottomRight());
    far.lineTo(r.bottomLeft());
    p.setBrush(QColor(0x3f, 0x9a, 0x4a));
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(r.left(), r.bottom());
    near.lineTo(r.left(), r.top() + r.height() * 0.86);
    near.quadTo(r.left() + r.width() * 0.55, r.top() + r.height() * 0.62, r.right(), r.top() + r.height() * 0.80);
    near.lineTo(r.bottomRight());
    p.setBrush(QColor(0x2b, 0x75, 0x35));
    p.drawPath(near);
    p.restore();
}

// A white card with a soft edge, the ground of the cutter's and the browser's icons.
void paintCard(QPainter& p, const QRectF& r, double radius, const QColor& fill)
{
    p.setPen(QPen(QColor(0, 0, 0, 70), 4));
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
}

void paintCutter(QPainter& p, int size)
{
    const bool small = size <= 24;
    paintCard(p, QRectF(10, 26, 236, 204), 18, Qt::white);
    paintLandscape(p, QRectF(24, 40, 208, 176));
    // The crop frame over the right part of the picture, with its eight handles.
    const QRectF frame(84, 70, 130, 120);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, small ? 16 : 12));
    p.drawRect(frame);
    QPen red(QColor(0xe0, 0x1b, 0x24), small ? 12 : 7);
    if (!small)
        red.setDashPattern({3, 2});
    p.setPen(red);
    p.drawRect(frame);
    if (size >= 32) {
        const double h = 16;
        p.setPen(QPen(QColor(0x80, 0x0e, 0x14), 3));
        p.setBrush(Qt::white);
        for (double x : {frame.left(), frame.center().x(), frame.right()})
            for (double y : {frame.top(), frame.center().y(), frame.bottom()})
                if (x != frame.center().x() || y != frame.center().y())
                    p.drawRect(QRectF(x - h / 2, y - h / 2, h, h));
    }
}

void paintBrowser(QPainter& p, int size)
{
    paintCard(p, QRectF(10, 18, 236, 220), 22, QColor(0x33, 0x3b, 0x47));
    // Thumbnails in rows, as the browser shows a folder: two by two when small.
    const int cells = size <= 32 ? 2 : 3;
    const double gap = cells == 2 ? 16 : 12;
    const double cell = (236 - 2 * 14 - (cells - 1) * gap) / cells;
    for (int row = 0; row < cells; ++row) {
        for (int column = 0; column < cells; ++column) {
            const QRectF tile(24 + column * (cell + gap), 32 + row * (cell + gap) * 196.0 / 208, cell,
                              cell * 0.86);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawRect(tile.adjusted(-3, -3, 3, 3));
            paintLandscape(p, tile);
        }
    }
    // The current thumbnail is marked, as the browser marks its selection.
    if (size >= 32) {
        const QRectF selected(24 - 8, 32 - 8, cell + 16, cell * 0.86 + 16);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0xff, 0xc8, 0x3d), 6));
        p.drawRoundedRect(selected, 6, 6);
    }
}

void paintLayout(QPainter& p, int size)
{
    // A page with a folded corner and the frames of a layout on it.
    QPainterPath page;
    page.moveTo(44, 12);
    page.lineTo(170, 12);
    page.lineTo(214, 56);
    page.lineTo(214, 244);
    page.lineTo(44, 244);
    page.closeSubpath();
    p.setPen(QPen(QColor(0, 0, 0, 90), 5));
    p.setBrush(QColor(0xfa, 0xfa, 0xf7));
    p.drawPath(page);
    p.setBrush(QColor(0xdd, 0xdd, 0xd6));
    QPainterPath fold;
    fold.moveTo(170, 12);
    fold.lineTo(170, 56);
    fold.lineTo(214, 56);
    fold.closeSubpath();
    p.drawPath(fold);
    QPen red(QColor(0xe0, 0x1b, 0x24), size <= 24 ? 14 : 8);
    if (size > 24)
        red.setDashPattern({3, 2});
    p.setPen(red);
    p.setBrush(QColor(0xe0, 0x1b, 0x24, 40));
    p.drawRect(QRectF(68, 76, 60, 70));
    p.drawRect(QRectF(142, 76, 48, 70));
    p.drawRect(QRectF(68, 164, 122, 56));
}

bool writeIcon(const QString& folder, int size, const char* context, const char* name,
               const std::function<void(QPainter&, int)>& paint)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / kCanvas, size / kCanvas);
        paint(p, size);
    }
    const QString dir = QStringLiteral("%1/%2x%2/%3").arg(folder).arg(size).arg(QLatin1String(context));
    if (!QDir().mkpath(dir))
        return false;
    return image.save(QStringLiteral("%1/%2.png").arg(dir, QLatin1String(name)), "PNG");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: paint_icons OUTPUT_FOLDER SIZE...\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "paint_icons: size %s is out of range\n", argv[i]);
            return 2;
        }
        if (!writeIcon(folder, size, "apps", "trimora", paintCutter) ||
            !writeIcon(folder, size, "apps", "mirune", paintBrowser) ||
            !writeIcon(folder, size, "mimetypes", "application-x-trimora-layout", paintLayout)) {
            std::fprintf(stderr, "paint_icons: cannot write the icons of size %d under %s\n", size, argv[1]);
            return 1;
        }
    }
    return 0;
}
