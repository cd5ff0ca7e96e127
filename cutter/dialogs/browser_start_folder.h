#pragma once
// Where the browser starts when the cutter starts it. The remembered folder may be gone by
// now (removed, or on a disk that is not mounted), and a browser given a missing folder
// has nothing to show.

#include <string>
#include <string_view>

namespace cutter {

// The remembered folder while it exists, else the output folder (empty: none at hand)
// while that exists, else the user's home folder, else the root.
std::string BrowserStartFolder(std::string_view remembered, std::string_view outputFolder = {});

} // namespace cutter
