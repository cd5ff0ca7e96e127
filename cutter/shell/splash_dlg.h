#pragma once
// The start-up splash: a borderless, topmost window the size of the splash picture,
// centred on the screen, that closes itself after three seconds or on a left click.

#include <QDialog>
#include <QPixmap>

namespace cutter {

class CSplashDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kShowMilliseconds = 3000;

    explicit CSplashDlg(QWidget* parent = nullptr);
    const QPixmap& picture() const { return m_picture; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QPixmap m_picture;
    int m_timer = 0;
};

} // namespace cutter
