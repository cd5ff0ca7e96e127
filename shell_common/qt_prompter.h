#pragma once
// The prompter of a windowed program: message boxes with the program's caption, Qt's
// colour chooser and its folder chooser, all modal over the program's window.

#include "core/prompter.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace shell {

class QtPrompter : public core::Prompter {
public:
    // caption: the program's name on every message box ("Trimorex", "Mirune Window").
    // parent: the window the boxes are centred on; may be null and set later.
    explicit QtPrompter(QString caption, QWidget* parent = nullptr);

    void setParentWidget(QWidget* parent) { m_parent = parent; }
    QWidget* parentWidget() const { return m_parent; }

    // A window of the program that stays on top of the others (a modeless tool dialog):
    // while it is shown, boxes open over it rather than over the parent, which would leave
    // them hidden behind it. Forgotten by itself when the window goes away.
    void setWindowOnTop(QWidget* window) { m_onTop = window; }
    // The window the next box belongs to: the top-most window of the program, so that the
    // box is above every other and its buttons take the answer. A modal dialog open now
    // comes first, then the window kept on top, then the parent.
    QWidget* owner() const;

    void tell(std::string_view text) override;
    void inform(std::string_view text) override;
    bool askYesNo(std::string_view text) override;
    core::Answer askYesNoCancel(std::string_view text) override;
    std::optional<core::COLORREF> chooseColour(core::COLORREF initial) override;
    std::string chooseFolder(std::string_view prompt, std::string_view start) override;

private:
    // A box with an OK button and the QMessageBox::Icon given.
    void showMessage(int icon, std::string_view text);

    QString m_caption;
    // The window may go away before the prompter does (a dialog closed while the engine
    // still holds the prompter); a guarded pointer then falls back to no parent.
    QPointer<QWidget> m_parent;
    QPointer<QWidget> m_onTop;
};

} // namespace shell
