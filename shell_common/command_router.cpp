// Command ids to handlers, with their enable and check rules.
#include "shell_common/command_router.h"

#include <QAction>

namespace shell {

CommandRouter::CommandRouter(QObject* parent) : QObject(parent) {}

QAction* CommandRouter::add(int id, Handler handler, Rule enabled, Rule checked)
{
    Command& command = m_commands[id];
    command.handler = std::move(handler);
    command.enabled = std::move(enabled);
    command.checked = std::move(checked);
    if (command.action == nullptr) {
        command.action = new QAction(this);
        command.action->setData(id);
        // Menu items, buttons and keys all come through execute(), which asks the rule
        // first: a stale enabled state can then never run a disabled command.
        connect(command.action, &QAction::triggered, this, [this, id] { execute(id); });
    }
    command.action->setCheckable(bool(command.checked));
    return command.action;
}

QAction* CommandRouter::action(int id) const
{
    const auto it = m_commands.find(id);
    return it == m_commands.end() ? nullptr : it->second.action;
}

bool CommandRouter::isEnabled(int id) const
{
    const auto it = m_commands.find(id);
    if (it == m_commands.end() || (m_gate && !m_gate()))
        return false;
    return !it->second.enabled || it->second.enabled();
}

bool CommandRouter::isChecked(int id) const
{
    const auto it = m_commands.find(id);
    return it != m_commands.end() && it->second.checked && it->second.checked();
}

bool CommandRouter::execute(int id)
{
    if (!isEnabled(id))
        return false;
    // The handler may open modal windows that come back here; copy it so that a command
    // re-registered meanwhile cannot pull it out from under the call.
    const Handler handler = m_commands.at(id).handler;
    if (handler)
        handler();
    emit executed(id);
    return true;
}

void CommandRouter::refresh()
{
    for (auto& [id, command] : m_commands) {
        command.action->setEnabled(isEnabled(id));
        if (command.checked)
            command.action->setChecked(command.checked());
    }
}

std::vector<int> CommandRouter::ids() const
{
    std::vector<int> out;
    out.reserve(m_commands.size());
    for (const auto& entry : m_commands)
        out.push_back(entry.first);
    return out;
}

} // namespace shell
