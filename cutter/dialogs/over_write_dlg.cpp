#include "cutter/dialogs/over_write_dlg.h"

#include "shell_common/utf8_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace cutter {

COverWriteDlg::COverWriteDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(shell::toQString("上書き確認"));

    auto* icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize));
    icon->setAlignment(Qt::AlignTop);

    auto* fileLabel = new QLabel(shell::toQString("ファイル"), this);
    m_path = new QLabel(this);
    m_path->setObjectName("pathLabel");
    m_path->setTextFormat(Qt::PlainText);
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* question = new QLabel(shell::toQString("は、既に存在します。上書きしますか？"), this);

    auto* texts = new QVBoxLayout;
    texts->addWidget(fileLabel);
    texts->addWidget(m_path);
    texts->addWidget(question);
    auto* message = new QHBoxLayout;
    message->addWidget(icon);
    message->addSpacing(8);
    message->addLayout(texts, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    struct Choice {
        const char* label;
        const char* name;
        OverwriteAnswer answer;
    };
    const Choice choices[] = {
        {"はい(&Y)", "yesButton", OverwriteAnswer::Yes},
        {"全て上書き(&A)", "allButton", OverwriteAnswer::OverwriteAll},
        {"いいえ(&N)", "noButton", OverwriteAnswer::No},
        {"キャンセル", "cancelButton", OverwriteAnswer::Cancel},
    };
    for (const Choice& choice : choices) {
        auto* button = new QPushButton(shell::toQString(choice.label), this);
        button->setObjectName(choice.name);
        button->setAutoDefault(false);
        const int result = int(choice.answer);
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        buttons->addWidget(button);
        if (choice.answer == OverwriteAnswer::Yes)
            button->setDefault(true);
    }

    auto* top = new QVBoxLayout(this);
    top->addLayout(message);
    top->addSpacing(8);
    top->addLayout(buttons);
}

void COverWriteDlg::setPath(std::string_view path)
{
    m_path->setText(shell::toQString(path));
    adjustSize();
}

OverwriteAnswer COverWriteDlg::askOverwrite(std::string_view path)
{
    setPath(path);
    switch (exec()) {
    case int(OverwriteAnswer::Yes): return OverwriteAnswer::Yes;
    case int(OverwriteAnswer::OverwriteAll): return OverwriteAnswer::OverwriteAll;
    case int(OverwriteAnswer::No): return OverwriteAnswer::No;
    default: return OverwriteAnswer::Cancel;
    }
}

void COverWriteDlg::reject()
{
    done(int(OverwriteAnswer::Cancel));
}

} // namespace cutter
