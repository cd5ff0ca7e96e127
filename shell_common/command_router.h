#pragma once
// Routes command ids to their handlers, the way menu items, tool bar buttons and
// accelerators all reach the same code: every command has a handler, an enable rule
// and, where it shows one, a check rule. A command whose rule says disabled is ignored
// however it arrives (a key pressed while its menu item is grey does nothing).

#include <QObject>

#include <functional>
#include <map>

class QAction;

namespace shell {

class CommandRouter : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;
    using Rule = std::function<bool()>;

    explicit CommandRouter(QObject* parent = nullptr);

    // Registers the command; enabled null means always enabled, checked null means the
    // command shows no check mark. The action is made here and carries the id as data.
    QAction* add(int id, Handler handler, Rule enabled = {}, Rule checked = {});
    // A rule every command must pass before its own: while it says no, every command is
    // disabled (the browser's while it builds a catalog). Null lets every command through.
    void setGate(Rule gate) { m_gate = std::move(gate); }

    // The action of the id; null for an id never added.
    QAction* action(int id) const;
    bool contains(int id) const { return m_commands.count(id) != 0; }

    // Runs the command when its rule enables it; false when it was ignored.
    bool execute(int id);
    bool isEnabled(int id) const;
    bool isChecked(int id) const;

    // Brings every action's enabled and checked state up to date with the rules.
    void refresh();

    // Every registered id, ascending.
    std::vector<int> ids() const;

signals:
    // A command ran (the window refreshes the states afterwards).
    void executed(int id);

private:
    struct Command {
        Handler handler;
        Rule enabled;
        Rule checked;
        QAction* action = nullptr;
    };
    std::map<int, Command> m_commands;
    Rule m_gate;
};

} // namespace shell
