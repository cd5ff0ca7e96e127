#include "support/modal_prompter.h"

#include "support/modal_answer.h"

#include <QApplication>
#include <QMessageBox>

namespace testpic {

void ModalPrompter::tell(std::string_view text)
{
    ScriptedPrompter::tell(text);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("test"),
                    QString::fromUtf8(text.data(), qsizetype(text.size())), QMessageBox::Ok,
                    QApplication::activeWindow());
    onNextModal([this](QWidget* shown) {
        if (m_whileShown)
            m_whileShown();
        static_cast<QDialog*>(shown)->accept();
    });
    box.exec();
}

} // namespace testpic
