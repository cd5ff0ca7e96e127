/*
 * Shows the core prompter's messages and questions with Qt. Each message box gets the caption, the
 * parent that owner() picks and fixed button texts, and its result is mapped to the core answer.
 * The colour and folder choosers open Qt's standard dialogs over the same owner.
 */
#include "shell_common/qt_prompter.h"

#include "shell_common/utf8_text.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace shell {
namespace {

// The button texts the Japanese interface uses everywhere, independent of whether a Qt
// translation is installed.
const char* const kOkText = "OK";
// The "&" marks the following letter as the button's keyboard mnemonic.
const char* const kYesText = "はい(&Y)";
const char* const kNoText = "いいえ(&N)";
const char* const kCancelText = "キャンセル";

void nameButton(QMessageBox& box, QMessageBox::StandardButton which, const char* text)
{
    // A box has only the buttons it was given, so a missing button is skipped.
    if (QAbstractButton* button = box.button(which))
        button->setText(QString::fromUtf8(text));
}

} // namespace

QtPrompter::QtPrompter(QString caption, QWidget* parent) : m_caption(std::move(caption)), m_parent(parent)
{
}

QWidget* QtPrompter::owner() const
{
    // A visible modal dialog comes first, so a box opened from inside it is not hidden behind it.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    // QPointer turns null once its widget is destroyed, so a closed on-top window falls back to
    // the parent, which may itself be null.
    return m_onTop && m_onTop->isVisible() ? m_onTop.data() : m_parent.data();
}

void QtPrompter::tell(std::string_view text)
{
    showMessage(QMessageBox::Warning, text);
}

void QtPrompter::inform(std::string_view text)
{
    showMessage(QMessageBox::Information, text);
}

void QtPrompter::showMessage(int icon, std::string_view text)
{
    // The int icon is cast back to QMessageBox::Icon.
    QMessageBox box(QMessageBox::Icon(icon), m_caption, toQString(text), QMessageBox::Ok, owner());
    nameButton(box, QMessageBox::Ok, kOkText);
    box.exec();
}

bool QtPrompter::askYesNo(std::string_view text)
{
    QMessageBox box(QMessageBox::Question, m_caption, toQString(text),
                    QMessageBox::Yes | QMessageBox::No, owner());
    // Enter answers Yes; Escape or closing the box answers No.
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    nameButton(box, QMessageBox::Yes, kYesText);
    nameButton(box, QMessageBox::No, kNoText);
    return box.exec() == QMessageBox::Yes;
}

core::Answer QtPrompter::askYesNoCancel(std::string_view text)
{
    QMessageBox box(QMessageBox::Question, m_caption, toQString(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner());
    box.setDefaultButton(QMessageBox::Yes);
    // Escape or closing the box answers Cancel, and any result other than Yes or No also maps to
    // Cancel.
    box.setEscapeButton(QMessageBox::Cancel);
    nameButton(box, QMessageBox::Yes, kYesText);
    nameButton(box, QMessageBox::No, kNoText);
    nameButton(box, QMessageBox::Cancel, kCancelText);
    switch (box.exec()) {
    case QMessageBox::Yes: return core::Answer::Yes;
    case QMessageBox::No: return core::Answer::No;
    default: return core::Answer::Cancel;
    }
}

std::optional<core::COLORREF> QtPrompter::chooseColour(core::COLORREF initial)
{
    const QColor start(core::redOf(initial), core::greenOf(initial), core::blueOf(initial));
    const QColor chosen = QColorDialog::getColor(start, owner());
    // A cancelled colour dialog returns an invalid colour, passed on here as no value.
    if (!chosen.isValid())
        return std::nullopt;
    return core::rgb(uint8_t(chosen.red()), uint8_t(chosen.green()), uint8_t(chosen.blue()));
}

std::string QtPrompter::chooseFolder(std::string_view prompt, std::string_view start)
{
    // The chosen folder comes back as the UTF-8 bytes of the dialog's text; a cancelled dialog
    // gives an empty QString, converted like any other.
    return toUtf8String(QFileDialog::getExistingDirectory(owner(), toQString(prompt), toQString(start)));
}

} // namespace shell
