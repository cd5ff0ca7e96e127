#pragma once
// The programs' own icons, the ones the desktop's icon theme shows for them, for their
// windows and About boxes: the very files painted for the theme, built into the programs
// at every size, so that a program run from its build folder shows them too.

#include <QIcon>

#include <string_view>

namespace shell {

// The theme names of the programs' icons, as their desktop entries name them.
inline constexpr std::string_view kTrimoraIcon = "trimora";
inline constexpr std::string_view kMiruneIcon = "mirune";

// The program's icon at every size painted; null for a name without icons.
QIcon programIcon(std::string_view name);

} // namespace shell
