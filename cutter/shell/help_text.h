#pragma once
// The help text file "HT_HelpMsg.txt": sections that begin with a line "#" + topic name
// and end with a line "#END" (both compared without letter case). The viewer shows the
// lines of one section.

#include <string>
#include <string_view>

namespace cutter {

inline constexpr std::string_view kHelpFileName = "HT_HelpMsg.txt";
inline constexpr std::string_view kHelpTopicShortcut = "SHORTCUT";
inline constexpr std::string_view kHelpTopicMacro = "MACRO";

// The lines of the section named topic in text (UTF-8, lines ended by LF or CR LF),
// each followed by CR LF as the viewer appends them. Empty when the file has no such
// section; a section that runs to the end of the file without "#END" ends there.
std::string helpTopicText(std::string_view text, std::string_view topic);

} // namespace cutter
