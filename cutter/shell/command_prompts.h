#pragma once
// The prompt strings of the commands: the text before "\n" goes to the status bar while
// the pointer rests on a menu item or button, the text after it is the button's tip.

#include <string_view>

namespace cutter {

// The whole prompt string of the command ("prompt\ntip"); empty for an unknown id.
std::string_view commandPrompt(int id);
// The status-bar part (before "\n").
std::string_view commandStatusText(int id);
// The tip part (after "\n"); empty when the prompt has none.
std::string_view commandTip(int id);

// The status bar's idle text.
inline constexpr std::string_view kIdleStatusText = "レディ";

} // namespace cutter
