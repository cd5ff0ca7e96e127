#pragma once
// Driving dialogs and menus from a Qt Test. exec() blocks the test function, so the
// answer to a modal window or a popup menu is queued beforehand and given from its own
// event loop, once polling finds it up.

#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testpic {

// Calls act once with the next modal window that shows (other than notThis), polling
// from the event loop for a few seconds. The poll stops after that, leaving a late
// window unanswered (the test then times out instead of going on with a wrong answer).
void onNextModal(std::function<void(QWidget*)> act, const QWidget* notThis = nullptr);

// Once the next popup menu is up (a context menu's exec() blocks the test function too),
// chooses its first entry whose text starts with prefix and sets *found; a menu without
// one is closed with *found left alone. Polls like onNextModal.
void chooseFromNextPopupMenu(const QString& prefix, bool* found);

// Answers every popup menu that opens while it lives: each is counted, and its first
// entry whose text starts with prefix is chosen (a menu without one is closed). For tests
// where a menu must not open: one that does is answered rather than left blocking.
class PopupMenuAnswerer {
public:
    explicit PopupMenuAnswerer(QString prefix);
    ~PopupMenuAnswerer();
    PopupMenuAnswerer(const PopupMenuAnswerer&) = delete;
    PopupMenuAnswerer& operator=(const PopupMenuAnswerer&) = delete;
    int shown() const { return m_shown; }

private:
    QString m_prefix;
    int m_shown = 0;
    QTimer* m_poll;
};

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
