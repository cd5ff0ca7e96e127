#pragma once
// The two commands that change the document's picture itself: "元画像変換" (cmd::kConvertSource)
// and "元画像のトリミング" (cmd::kTrimSource). Each asks before it does anything irreversible, then
// changes the picture with the view's display released, shows the new size, drops the
// frames that no longer fit and clears undo. The windows learn what changed through the
// document's observer.

#include "core/profile.h"

#include <functional>

namespace cutter {

class CTrimoraDoc;

// Shows (true) and takes away (false) the wait cursor around the work of a command.
using BusyCursor = std::function<void(bool busy)>;

// cmd::kConvertSource is enabled while a picture is loaded, cmd::kTrimSource while exactly
// one frame is selected.
bool CanConvertSource(const CTrimoraDoc& doc);
bool CanTrimSource(const CTrimoraDoc& doc);

// Command cmd::kConvertSource once its dialog closed with "変　換": the settings come from the
// profile. True when the picture was converted; false when the user said No or the
// conversion failed (the view, status and frames are refreshed all the same).
bool ConvertSourceCommand(CTrimoraDoc& doc, const core::Profile& profile, const BusyCursor& busy = {});

// Command cmd::kTrimSource: trims the picture to the selected frame and deletes every
// frame. True when the picture was trimmed; after a failed trim the frames stay.
bool TrimSourceCommand(CTrimoraDoc& doc, const BusyCursor& busy = {});

} // namespace cutter
