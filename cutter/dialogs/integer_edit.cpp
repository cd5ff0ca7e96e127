#include "cutter/dialogs/integer_edit.h"

#include "shell_common/utf8_text.h"

#include <QLineEdit>

namespace cutter {

std::optional<int> readIntegerEdit(QLineEdit& edit, IntRange range, core::Prompter& prompter)
{
    const IntegerCheck check = checkIntegerField(shell::toUtf8String(edit.text()), range);
    if (check.ok)
        return check.value;
    prompter.tell(check.message);
    focusControl(edit, true);
    return std::nullopt;
}

void focusControl(QWidget& control, bool selectText)
{
    control.setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(&control); edit && selectText)
        edit->selectAll();
}

QLineEdit* makeIntegerEdit(QWidget* parent, const char* objectName)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
    return edit;
}

} // namespace cutter
