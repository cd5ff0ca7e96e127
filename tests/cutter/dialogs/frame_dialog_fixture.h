#pragma once
// A document with a 200 x 100 picture for the frame dialogs' window tests, the view's
// side of the property dialog as the view answers it, and small widget helpers.

#include "cutter/document/property_fixture.h"
#include "support/in_memory_profile.h"
#include "support/modal_answer.h"
#include "support/scripted_prompter.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace framedlgtest {

// Counts the dialog's closing notices besides applying through the document.
class ViewTarget : public doctest::DocumentTarget {
public:
    using DocumentTarget::DocumentTarget;
    void propertyDialogClosed() override { ++closed; }
    int closed = 0;
};

struct FrameDocument {
    FrameDocument()
    {
        const core::Picture pic = testpic::make(200, 100, 24);
        const auto block = pic.bytes().subspan(core::kFileHeaderSize);
        doc->OpenFromClipboard({block.data(), block.size()});
    }
    int addFrame(cutter::Rect rect)
    {
        const int slot = doc->NewFrame();
        if (slot >= 0)
            doc->GetFrame(slot).rect = rect;
        return slot;
    }

    testpic::InMemoryProfile profile;
    testpic::ScriptedPrompter prompter;
    doctest::FakeWriter writer;
    std::unique_ptr<cutter::CTrimoraDoc> doc = std::make_unique<cutter::CTrimoraDoc>(prompter, profile, writer);
    ViewTarget target{*doc};
};

// Shows a dialog and waits until it is the active window (so focus can be checked).
inline void showActive(QWidget& dialog)
{
    dialog.show();
    dialog.activateWindow();
    if (!QTest::qWaitForWindowActive(&dialog))
        qWarning("%s not active", qPrintable(dialog.windowTitle()));
}

// Replaces an edit's text by typing, as the user does (so the edit reports it).
inline void retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Clicks a check box or radio on its indicator, a button anywhere.
inline void click(QWidget* w, bool indicator = false)
{
    const QPoint at = indicator ? QPoint(std::min(8, w->width() / 2), w->height() / 2) : w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
}

inline QString joined(const testpic::ScriptedPrompter& prompter)
{
    QStringList list;
    for (const std::string& s : prompter.shown())
        list << QString::fromStdString(s);
    return list.join(" | ");
}

} // namespace framedlgtest
