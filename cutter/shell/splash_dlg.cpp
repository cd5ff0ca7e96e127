// The splash window shown while the cutter starts.
#include "cutter/shell/splash_dlg.h"

#include "cutter/shell/artwork.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace cutter {

CSplashDlg::CSplashDlg(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture((registerArtwork(), QStringLiteral(":/trimora/splash.png")))
{
    setObjectName(QStringLiteral("splash"));
    setFixedSize(m_picture.isNull() ? QSize(480, 300) : m_picture.deviceIndependentSize().toSize());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void CSplashDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_timer == 0)
        m_timer = startTimer(kShowMilliseconds);
}

void CSplashDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_picture.isNull())
        painter.fillRect(rect(), Qt::white);
    else
        painter.drawPixmap(0, 0, m_picture);
}

void CSplashDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        accept();
}

void CSplashDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer)
        return;
    killTimer(m_timer);
    m_timer = 0;
    accept();
}

} // namespace cutter
