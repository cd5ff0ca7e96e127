#pragma once
// Trimming of the document's own picture to one frame. The change cannot be undone.

namespace cutter {

class CTrimoraDoc;

// Crops the picture (and, with a PNG's alpha channel kept, the RGBA record) to the
// frame's rectangle, marks the document modified, deletes the frame and clears undo.
// False when the frame is not in use or a crop fails; nothing has changed then.
bool TrimSourcePicture(CTrimoraDoc& doc, int frameIndex);

} // namespace cutter
