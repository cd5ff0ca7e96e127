#pragma once
// Driving dialogs from a Qt Test. exec() blocks the test function, so the answer to a
// modal window is queued beforehand and given from that window's own event loop.

#include <QWidget>

#include <functional>

namespace testpic {

// Calls act once with the next modal window that shows (other than notThis), polling
// from the event loop for a few seconds. The poll stops after that, leaving a late
// window unanswered (the test then times out instead of going on with a wrong answer).
void onNextModal(std::function<void(QWidget*)> act, const QWidget* notThis = nullptr);

// The child of window with that object name; a test that names a missing control stops
// at once rather than failing later on a null pointer.
template <typename W>
W* namedChild(QWidget& window, const char* name)
{
    W* found = window.findChild<W*>(QString::fromUtf8(name));
    if (!found)
        qFatal("no child %s of type %s", name, W::staticMetaObject.className());
    return found;
}

// The first child of window of the given type whose text (with mnemonics "&" removed)
// is text; null when there is none.
template <typename Button>
Button* findButton(QWidget* window, const QString& text)
{
    for (Button* b : window->findChildren<Button*>()) {
        QString label = b->text();
        label.remove(QLatin1Char('&'));
        QString wanted = text;
        wanted.remove(QLatin1Char('&'));
        if (label == wanted)
            return b;
    }
    return nullptr;
}

} // namespace testpic
