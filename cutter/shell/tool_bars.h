#pragma once
// The main window's three tool bars: the main bar (with the zoom box and the cut-out
// button), the alignment bar and the space/size bar. All are flat and dock on any side.

#include <QToolBar>

class QComboBox;
class QMainWindow;
class QPushButton;

namespace shell {
class CommandRouter;
}

namespace cutter {

// The main tool bar: buttons plus the zoom box (control cmd::kZoomBox) and the push
// button "画像切り出し(O)" (control cmd::kCutOutButton).
class CStyleBar : public QToolBar {
    Q_OBJECT
public:
    CStyleBar(shell::CommandRouter& router, QWidget* parent);
    QComboBox* zoomBox() const { return m_zoomBox; }
    QPushButton* cutOutButton() const { return m_cutOut; }

private:
    QComboBox* m_zoomBox = nullptr;
    QPushButton* m_cutOut = nullptr;
};

struct ToolBars {
    CStyleBar* main = nullptr;
    QToolBar* align = nullptr;
    QToolBar* size = nullptr;
};

// Makes the three bars, docks them in one row at the top and sets their icons and tips
// from the router's actions.
ToolBars createToolBars(QMainWindow& frame, shell::CommandRouter& router);

// The font of the zoom box and the cut-out button.
QFont controlFont();

} // namespace cutter
