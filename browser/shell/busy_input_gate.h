#pragma once
// Keeps the user's input away from the widgets it watches while the program is busy (a
// catalog being built, which handles the window's events as it goes): clicks, keys,
// context menus and drops are dropped, so no command runs into the middle of the build,
// while painting, scrolling and resizing go on.

#include <QObject>

#include <functional>

class QWidget;

namespace browser {

class BusyInputGate : public QObject {
public:
    explicit BusyInputGate(std::function<bool()> busy, QObject* parent = nullptr);
    // Watches the widget (and, for a scroll area such as the list, its viewport).
    void watch(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> m_busy;
};

} // namespace browser
