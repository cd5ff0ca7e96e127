#pragma once
// The main window's tool bars: the main bar (with the zoom box and the cut-out button) in
// two halves, the alignment bar and the space/size bar. All are flat and dock on any side.

#include <QToolBar>

#include <array>
#include <span>

class QComboBox;
class QMainWindow;
class QPushButton;

namespace shell {
class CommandRouter;
}

namespace cutter {

// A half of the main tool bar: its buttons, plus the zoom box (control cmd::kZoomBox) or
// the push button "画像切り出し(O)" (control cmd::kCutOutButton) where its places hold them.
class CStyleBar : public QToolBar {
    Q_OBJECT
public:
    CStyleBar(shell::CommandRouter& router, std::span<const int> places, const char* name, QWidget* parent);
    // Null in the half without it.
    QComboBox* zoomBox() const { return m_zoomBox; }
    QPushButton* cutOutButton() const { return m_cutOut; }

private:
    QComboBox* makeZoomBox();
    QPushButton* makeCutOutButton(shell::CommandRouter& router);

    QComboBox* m_zoomBox = nullptr;
    QPushButton* m_cutOut = nullptr;
};

// The main bar alone is wider than the window at its first-start size, so it stands in
// two halves on two rows at the top, each row ending with one of the small bars: the
// first half (file, clipboard, printing and zoom) beside the alignment bar, the second
// (modes, property dialog, display modes, cut-out, browser and About) beside the
// space/size bar. Every button is then reachable without the bars' overflow menus.
struct ToolBars {
    CStyleBar* main = nullptr;
    CStyleBar* mainSecond = nullptr;
    QToolBar* align = nullptr;
    QToolBar* size = nullptr;

    QComboBox* zoomBox() const { return main->zoomBox(); }
    QPushButton* cutOutButton() const { return mainSecond->cutOutButton(); }
    // Both halves of the main bar, which show and hide together.
    std::array<QToolBar*, 2> mainHalves() const { return {main, mainSecond}; }
    std::array<QToolBar*, 4> all() const { return {main, mainSecond, align, size}; }
};

// The layout of the bars as this program lays them out; a stored layout of another
// version (the main bar in one piece) is not restored.
inline constexpr int kToolBarLayoutVersion = 1;

// Makes the four bars, docks them in two rows at the top and sets their icons and tips
// from the router's actions.
ToolBars createToolBars(QMainWindow& frame, shell::CommandRouter& router);

// The font of the zoom box and the cut-out button.
QFont controlFont();

} // namespace cutter
