// The main window's menu bar, built from the menu layout, and its recent-file items.
#include "cutter/shell/main_frame.h"

#include "cutter/commands/command_ids.h"
#include "cutter/shell/command_prompts.h"
#include "cutter/shell/menu_layout.h"
#include "shell_common/utf8_text.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace cutter {
namespace {

constexpr std::string_view kNoRecentFileText = "最近使ったファイル";

void describeAction(QAction& action, int id, std::string_view text)
{
    action.setText(shell::toQString(text));
    action.setStatusTip(shell::toQString(commandStatusText(id)));
    const std::string_view tip = commandTip(id);
    action.setToolTip(shell::toQString(tip.empty() ? text : tip));
    action.setIcon(QIcon(QStringLiteral(":/trimora/cmd_%1.png").arg(id)));
    action.setIconVisibleInMenu(false);
    // Keys come from the accelerator table only; the text after the tab is just shown.
    action.setShortcut(QKeySequence());
}

} // namespace

void CMainFrame::buildMenuBar()
{
    // Commands reached only through keys or buttons still carry their prompts.
    for (int id : m_router.ids())
        if (QAction* action = m_router.action(id))
            describeAction(*action, id, menuText(id));

    std::function<void(QMenu&, const std::vector<MenuEntry>&)> fill = [&](QMenu& menu,
                                                                        const std::vector<MenuEntry>& entries) {
        for (const MenuEntry& entry : entries) {
            switch (entry.kind) {
            case MenuEntry::Kind::Item:
                if (QAction* action = m_router.action(entry.id))
                    menu.addAction(action);
                break;
            case MenuEntry::Kind::Separator:
                menu.addSeparator();
                break;
            case MenuEntry::Kind::Submenu: {
                QMenu* sub = menu.addMenu(shell::toQString(entry.text));
                fill(*sub, entry.children);
                break;
            }
            case MenuEntry::Kind::RecentFiles:
                for (int i = 0; i < shell::kRecentFileCount; ++i)
                    menu.addAction(m_router.action(cmd::kRecentFileFirst + i));
                break;
            }
        }
    };

    for (const MenuEntry& popup : mainMenuLayout()) {
        QMenu* menu = menuBar()->addMenu(shell::toQString(popup.text));
        fill(*menu, popup.children);
        if (m_fileMenu == nullptr)
            m_fileMenu = menu;
        // The states are brought up to date when a menu opens, as the menus are drawn.
        connect(menu, &QMenu::aboutToShow, &m_router, &shell::CommandRouter::refresh);
    }
    updateRecentFileActions();
}

void CMainFrame::updateRecentFileActions()
{
    const std::vector<std::string>& paths = m_recent.paths();
    for (int i = 0; i < shell::kRecentFileCount; ++i) {
        QAction* action = m_router.action(cmd::kRecentFileFirst + i);
        if (size_t(i) < paths.size()) {
            action->setText(shell::toQString(shell::RecentFiles::menuText(size_t(i), paths[size_t(i)])));
            action->setVisible(true);
        } else {
            // An empty list shows one grey placeholder item.
            action->setText(shell::toQString(kNoRecentFileText));
            action->setVisible(i == 0 && paths.empty());
        }
    }
    m_router.refresh();
}

} // namespace cutter
