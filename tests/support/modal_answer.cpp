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

void chooseFromNextPopupMenu(const QString& prefix, bool* found)
{
    pollFromTheEventLoop(
        []() -> QWidget* {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && menu->isVisible() ? menu : nullptr;
        },
        [prefix, found](QWidget* widget) {
            auto* menu = static_cast<QMenu*>(widget);
            for (QAction* action : menu->actions()) {
                if (action->text().startsWith(prefix)) {
                    *found = true;
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
            menu->close();
        });
}

} // namespace testpic
