#include "cutter/dialogs/wk_set_dlg.h"

#include "cutter/dialogs/dialog_buttons.h"
#include "cutter/dialogs/integer_edit.h"
#include "shell_common/utf8_text.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cutter {

CWkSetDlg::CWkSetDlg(Point preset, core::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_prompter(prompter)
{
    setWindowTitle(shell::toQString("枠数値設定"));

    auto* group = new QGroupBox(shell::toQString("枠サイズ・位置"), this);
    m_left = makeIntegerEdit(group, "leftEdit");
    m_top = makeIntegerEdit(group, "topEdit");
    m_width = makeIntegerEdit(group, "widthEdit");
    m_height = makeIntegerEdit(group, "heightEdit");
    auto* grid = new QGridLayout(group);
    const struct {
        const char* label;
        QLineEdit* edit;
    } rows[] = {{"位置X", m_left}, {"位置Y", m_top}, {"幅", m_width}, {"高さ", m_height}};
    int row = 0;
    for (const auto& r : rows) {
        auto* label = new QLabel(shell::toQString(r.label), group);
        label->setBuddy(r.edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(r.edit, row, 1);
        ++row;
    }

    const DialogButtons okCancel = makeDialogButtons(*this, "OK", "okButton");
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(okCancel.accept);
    buttons->addWidget(okCancel.cancel);
    buttons->addStretch();

    auto* top = new QHBoxLayout(this);
    top->addWidget(group);
    top->addLayout(buttons);

    m_left->setText(QString::number(preset.x));
    m_top->setText(QString::number(preset.y));
    m_width->setText(QString::number(kSizeRange.min));
    m_height->setText(QString::number(kSizeRange.min));

}

void CWkSetDlg::accept()
{
    const std::optional<int> x = readIntegerEdit(*m_left, kPositionRange, m_prompter);
    if (!x)
        return;
    const std::optional<int> y = readIntegerEdit(*m_top, kPositionRange, m_prompter);
    if (!y)
        return;
    const std::optional<int> w = readIntegerEdit(*m_width, kSizeRange, m_prompter);
    if (!w)
        return;
    const std::optional<int> h = readIntegerEdit(*m_height, kSizeRange, m_prompter);
    if (!h)
        return;
    m_result = Rect{*x, *y, *x + *w, *y + *h};
    QDialog::accept();
}

} // namespace cutter
