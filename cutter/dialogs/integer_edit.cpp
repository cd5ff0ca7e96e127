#include "cutter/dialogs/integer_edit.h"

#include "shell_common/utf8_text.h"

#include <QEvent>
#include <QLineEdit>

namespace cutter {
namespace {

// Selects an edit's text when it next takes the focus, once. An edit of a window that is
// not active yet gets the focus only when the window is activated, and a line edit drops
// its selection on activation while it has no focus: selected earlier, the text would not
// stay selected.
class SelectOnFocus : public QObject {
public:
    explicit SelectOnFocus(QLineEdit& edit) : QObject(&edit), m_edit(edit) { edit.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_edit && event->type() == QEvent::FocusIn) {
            m_edit.removeEventFilter(this);
            m_edit.selectAll();
            deleteLater();
        }
        return false;
    }

private:
    QLineEdit& m_edit;
};

} // namespace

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
    // The message box that told why has just closed, and the window system may have
    // handed the keys to another window of the program (the main window, under a
    // modeless dialog): the dialog takes them back, or what the user types next goes
    // there.
    QWidget* window = control.window();
    window->raise();
    window->activateWindow();
    auto* edit = selectText ? qobject_cast<QLineEdit*>(&control) : nullptr;
    if (edit != nullptr && !edit->hasFocus())
        new SelectOnFocus(*edit);
    control.setFocus(Qt::OtherFocusReason);
    if (edit != nullptr)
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
