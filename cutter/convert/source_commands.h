#pragma once
// The two commands that change the document's picture itself: "元画像変換" (32840) and
// "元画像のトリミング" (32841). Each asks before it does anything irreversible, then
// changes the picture with the view's display released, shows the new size, drops the
// frames that no longer fit and clears undo. The windows learn what changed through the
// document's observer.

#include "core/profile.h"

#include <functional>

namespace cutter {

class CTrimoraDoc;

// Shows (true) and takes away (false) the wait cursor around the work of a command.
using BusyCursor = std::function<void(bool busy)>;

// 32840 is enabled while a picture is loaded, 32841 while exactly one frame is selected.
bool CanConvertSource(const CTrimoraDoc& doc);
bool CanTrimSource(const CTrimoraDoc& doc);

// Command 32840 once its dialog closed with "変　換": the settings come from the
// profile. True when the picture was converted; false when the user said No or the
// conversion failed (the view, status and frames are refreshed all the same).
bool ConvertSourceCommand(CTrimoraDoc& doc, const core::Profile& profile, const BusyCursor& busy = {});

// Command 32841: trims the picture to the selected frame and deletes every frame. True
// when the picture was trimmed; after a failed trim the frames stay.
bool TrimSourceCommand(CTrimoraDoc& doc, const BusyCursor& busy = {});

} // namespace cutter
