// The picture popup.
#include "browser/view/display_dialog2.h"

#include "core/dib_ctrl.h"
#include "shell_common/picture_image.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace browser {

// The ToolTip and frameless flags give a small window with no caption.
CDisplayDialog2::CDisplayDialog2(const std::string& path, core::Prompter& prompter, QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("picturePopup"));
    // The widget deletes itself when it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    // Starts at 200 x 200, the size kept when loading fails.
    resize(kPopupMinimum * 2, kPopupMinimum * 2);
    if (parent != nullptr)
        move(parent->mapToGlobal(QPoint(0, 0)));

    // The wait cursor covers the load; no path returns early, so the restore at the end always
    // runs.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    core::CDibCtrl loader;
    loader.SetPngBackground(0xFFFFFF);
    // The loader's messages go to the prompter.
    loader.setReporter([&prompter](std::string_view text) { prompter.tell(text); });
    const core::Picture whole = loader.LoadPictureFile(path.c_str(), 0);
    if (whole) {
        // The whole picture is fitted into a 500 x 500 box.
        const core::Picture fitted = loader.FitPicture(whole, kPopupBox, kPopupBox);
        const QImage image = shell::pictureToImage(fitted);
        if (!image.isNull()) {
            // Each side is at least 100: a 500 x 60 picture gives a 500 x 100 window, with the
            // picture drawn at its top-left.
            resize(std::max(kPopupMinimum, image.width()), std::max(kPopupMinimum, image.height()));
            m_picture = QPixmap::fromImage(image);
        }
    }
    QApplication::restoreOverrideCursor();
}

void CDisplayDialog2::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The palette fill covers the part of a minimum-sized window that the picture leaves empty.
    painter.fillRect(rect(), palette().window());
    if (!m_picture.isNull())
        painter.drawPixmap(0, 0, m_picture);
}

} // namespace browser
