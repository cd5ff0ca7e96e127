#include "support/modal_answer.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace testpic {
namespace {

constexpr int kPollMs = 10;
constexpr int kPolls = 500;

void poll(std::function<void(QWidget*)> act, QPointer<const QWidget> notThis, int left)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && modal != notThis.data()) {
        act(modal);
        return;
    }
    if (left > 0)
        QTimer::singleShot(kPollMs, [act = std::move(act), notThis, left] { poll(act, notThis, left - 1); });
}

} // namespace

void onNextModal(std::function<void(QWidget*)> act, const QWidget* notThis)
{
    QTimer::singleShot(0, [act = std::move(act), guard = QPointer<const QWidget>(notThis)] {
        poll(act, guard, kPolls);
    });
}

} // namespace testpic
