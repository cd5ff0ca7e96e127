#pragma once
// The main window's status bar: the message pane (prompts of commands, "レディ" when
// idle), the selected frame's pane (200 pixels), the picture size pane (160 pixels) and
// the kana, caps, num and scroll lock indicators.

#include <QStatusBar>

#include <array>

class QLabel;

namespace cutter {

class CTrimoraStatusBar : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int kPaneCount = 7;

    explicit CTrimoraStatusBar(QWidget* parent = nullptr);

    // Pane 0 is the message pane; 1 and 2 are the view's.
    void setPaneText(int pane, const QString& text);
    QString paneText(int pane) const;
    QLabel* pane(int index) const { return m_panes[size_t(index)]; }

private:
    std::array<QLabel*, kPaneCount> m_panes{};
};

} // namespace cutter
