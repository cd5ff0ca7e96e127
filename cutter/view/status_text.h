#pragma once
// The status bar text of the selection: the one selected frame's place and size in
// picture pixels, nothing when none or several are selected.

#include "cutter/document/trimora_doc.h"

#include <string>

namespace cutter {

std::string selectionStatusText(const CTrimoraDoc& doc);

} // namespace cutter
