#include "cutter/dialogs/dialog_buttons.h"

#include "shell_common/utf8_text.h"

#include <QDialog>
#include <QPushButton>

namespace cutter {

DialogButtons makeDialogButtons(QDialog& dialog, const char* acceptText, const char* acceptName,
                                const char* cancelText)
{
    DialogButtons buttons;
    buttons.accept = new QPushButton(shell::toQString(acceptText), &dialog);
    buttons.cancel = new QPushButton(shell::toQString(cancelText), &dialog);
    buttons.accept->setObjectName(QString::fromLatin1(acceptName));
    buttons.cancel->setObjectName(QStringLiteral("cancelButton"));
    buttons.accept->setDefault(true);
    buttons.cancel->setAutoDefault(false);
    QObject::connect(buttons.accept, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(buttons.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return buttons;
}

} // namespace cutter
