#pragma once
// Making shortcuts to dropped items: a symbolic link "name.lnk" in the destination that
// leads to the item.

#include "core/prompter.h"

#include <string>
#include <string_view>
#include <vector>

namespace browser {

inline constexpr std::string_view kShortcutFailedText = "%s ショートカットが作成できません。";

// One link per target; a link that cannot be made (its name is taken, say) is told with
// its path and the others are still made. The number made.
int makeShortcuts(const std::vector<std::string>& targets, const std::string& destination,
                  core::Prompter& prompter);

} // namespace browser
