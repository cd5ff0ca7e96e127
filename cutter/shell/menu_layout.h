#pragma once
// The cutter's menu bar as data: the popups, their items with texts and command ids,
// submenus and separators. The texts carry the shortcut shown after a tab; the
// accelerator table (accelerators.h) decides which keys really run a command.

#include <string_view>
#include <vector>

namespace cutter {

struct MenuEntry {
    enum class Kind { Item, Separator, Submenu, RecentFiles };
    Kind kind = Kind::Item;
    std::string_view text;
    int id = 0;
    std::vector<MenuEntry> children;  // Submenu only
};

// The popups of the menu bar, left to right.
const std::vector<MenuEntry>& mainMenuLayout();

// Every command id reachable from the menu bar, in menu order (recent files excluded).
std::vector<int> menuCommandIds();

// The text of the menu item with that id; empty when the menu has no such item.
std::string_view menuText(int id);

} // namespace cutter
