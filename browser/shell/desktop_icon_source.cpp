// Icons for the browser's image lists.
#include "browser/shell/desktop_icon_source.h"

#include "shell_common/picture_image.h"
#include "shell_common/utf8_text.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace browser {
namespace {

// Every icon is this many pixels square.
constexpr int kIconSide = 32;

QImage blankIcon()
{
    // Transparent premultiplied ARGB, so whatever is drawn on it keeps its alpha.
    QImage image(kIconSide, kIconSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A yellow folder: the tab and the body, outlined in brown.
QImage folderIcon()
{
    // Half-pixel coordinates put the 1.2-pixel outline on pixel centres; the tab, from y 6.5 to
    // 12.5, is drawn first so the body from y 9.5 covers its lower half.
    QImage image = blankIcon();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 110, 20), 1.2));
    p.setBrush(QColor(240, 200, 70));
    p.drawRoundedRect(QRectF(3.5, 6.5, 12, 6), 1.5, 1.5);
    p.setBrush(QColor(255, 220, 90));
    p.drawRoundedRect(QRectF(2.5, 9.5, 27, 18), 2, 2);
    return image;
}

// A sheet of paper with a folded corner and a few lines.
QImage documentIcon()
{
    QImage image = blankIcon();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The top right corner is cut from (20.5, 2.5) to (25.5, 7.5); the two lines after the fill
    // draw the fold.
    QPainterPath sheet;
    sheet.moveTo(7.5, 2.5);
    sheet.lineTo(20.5, 2.5);
    sheet.lineTo(25.5, 7.5);
    sheet.lineTo(25.5, 29.5);
    sheet.lineTo(7.5, 29.5);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(90, 90, 90), 1.0));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.drawLine(QPointF(20.5, 2.5), QPointF(20.5, 7.5));
    p.drawLine(QPointF(20.5, 7.5), QPointF(25.5, 7.5));
    p.setPen(QPen(QColor(140, 160, 200), 1.0));
    // Four lines, at y 12, 16, 20 and 24.
    for (int y = 12; y <= 24; y += 4)
        p.drawLine(QPointF(10.5, y + 0.5), QPointF(22.5, y + 0.5));
    return image;
}

} // namespace

core::Picture DesktopIconSource::fileIcon(const std::string& path)
{
    const QFileInfo info(shell::toQString(path));
    // Tries the platform's icon for the file, then the style's generic file icon, then the drawn
    // document.
    QIcon icon = QFileIconProvider().icon(info);
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    if (icon.isNull())
        return shell::imageToPicture(documentIcon());
    // QIcon::pixmap may hand back a smaller pixmap than asked; scaling forces exactly 32 x 32,
    // stretching if needed.
    return shell::imageToPicture(icon.pixmap(kIconSide, kIconSide).toImage().scaled(kIconSide, kIconSide));
}

core::Picture DesktopIconSource::resourceIcon(int id)
{
    if (id == kFolderIconId)
        return shell::imageToPicture(folderIcon());
    if (id == kDocumentIconId)
        return shell::imageToPicture(documentIcon());
    // Any other id gives an empty picture.
    return {};
}

} // namespace browser
