#include "support/modal_answer.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace testpic {
namespace {

constexpr int kPollMs = 10;
constexpr int kPolls = 500;

// Calls act with what find returns once that is not null, asking again every kPollMs
// from the event loop, left more times at the most.
void poll(std::function<QWidget*()> find, std::function<void(QWidget*)> act, int left)
{
    if (QWidget* found = find()) {
        act(found);
        return;
    }
    if (left > 0)
        QTimer::singleShot(kPollMs, [find = std::move(find), act = std::move(act), left] {
            poll(find, act, left - 1);
        });
}

void pollFromTheEventLoop(std::function<QWidget*()> find, std::function<void(QWidget*)> act)
{
    QTimer::singleShot(0, [find = std::move(find), act = std::move(act)] { poll(find, act, kPolls); });
}

} // namespace

void onNextModal(std::function<void(QWidget*)> act, const QWidget* notThis)
{
    pollFromTheEventLoop(
        [guard = QPointer<const QWidget>(notThis)]() -> QWidget* {
            QWidget* modal = QApplication::activeModalWidget();
            return modal && modal->isVisible() && modal != guard.data() ? modal : nullptr;
        },
        std::move(act));
}

namespace {

// Chooses the menu's first entry whose text starts with prefix; true when there was one,
// else the menu is closed.
bool chooseFrom(QMenu* menu, const QString& prefix)
{
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith(prefix)) {
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
            return true;
        }
    }
    menu->close();
    return false;
}

} // namespace

PopupMenuAnswerer::PopupMenuAnswerer(QString prefix) : m_prefix(std::move(prefix)), m_poll(new QTimer)
{
    m_poll->setInterval(kPollMs);
    QObject::connect(m_poll, &QTimer::timeout, [this] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || !menu->isVisible())
            return;
        ++m_shown;
        chooseFrom(menu, m_prefix);
    });
    m_poll->start();
}

PopupMenuAnswerer::~PopupMenuAnswerer()
{
    delete m_poll;
}

void chooseFromNextPopupMenu(const QString& prefix, bool* found)
{
    pollFromTheEventLoop(
        []() -> QWidget* {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && menu->isVisible() ? menu : nullptr;
        },
        [prefix, found](QWidget* widget) {
            if (chooseFrom(static_cast<QMenu*>(widget), prefix))
                *found = true;
        });
}

} // namespace testpic
