// The status bar's panes.
#include "cutter/shell/status_bar.h"

#include "cutter/shell/command_prompts.h"
#include "shell_common/utf8_text.h"

#include <QLabel>

namespace cutter {

CTrimoraStatusBar::CTrimoraStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("statusBar"));
    auto makePane = [this](const QString& text, int width) {
        auto* label = new QLabel(text, this);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        if (width > 0)
            label->setFixedWidth(width);
        return label;
    };
    m_panes[0] = makePane(shell::toQString(kIdleStatusText), 0);
    m_panes[0]->setFrameShape(QFrame::NoFrame);
    addWidget(m_panes[0], 1);
    m_panes[1] = makePane(QString(), 200);
    m_panes[2] = makePane(QString(), 160);
    // This platform does not tell a program the lock keys' states, so the indicators
    // stay in their "off" look; they keep the panes' places and widths.
    const char* indicators[] = {"カナ", "CAP", "NUM", "SCRL"};
    for (int i = 0; i < 4; ++i) {
        m_panes[size_t(3 + i)] = makePane(QString::fromUtf8(indicators[i]), 0);
        m_panes[size_t(3 + i)]->setEnabled(false);
    }
    for (int i = 1; i < kPaneCount; ++i) {
        m_panes[size_t(i)]->setObjectName(QStringLiteral("pane%1").arg(i));
        addPermanentWidget(m_panes[size_t(i)]);
    }
}

void CTrimoraStatusBar::setPaneText(int pane, const QString& text)
{
    if (pane >= 0 && pane < kPaneCount)
        m_panes[size_t(pane)]->setText(text);
}

QString CTrimoraStatusBar::paneText(int pane) const
{
    return pane >= 0 && pane < kPaneCount ? m_panes[size_t(pane)]->text() : QString();
}

} // namespace cutter
