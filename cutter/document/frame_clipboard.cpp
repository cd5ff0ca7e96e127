// The document's own frame clipboard: copied frames are kept relative to the top-left
// corner of the selection and pasted at a point of the caller's choosing.
#include "cutter/document/frame_table.h"

#include "cutter/document/coordinate_math.h"

namespace cutter {
namespace {

void moveBy(Rect& r, int64_t dx, int64_t dy)
{
    r.left = wrap32(r.left + dx);
    r.right = wrap32(r.right + dx);
    r.top = wrap32(r.top + dy);
    r.bottom = wrap32(r.bottom + dy);
}

} // namespace

void FrameTable::CopyFrames()
{
    Rect bounds;
    if (!SelectedBounds(bounds))
        return;
    m_clipboard->frameCount = 0;
    for (WkFrame* f = FirstSelected(); f != nullptr; f = NextSelected()) {
        WkFrame& copy = m_clipboard->frames[size_t(m_clipboard->frameCount++)];
        copy = *f;
        moveBy(copy.rect, -int64_t(bounds.left), -int64_t(bounds.top));
    }
}

// The selection is freed as DeleteSelected frees it, but cutting leaves the
// frames-unsaved flag as it was: the frames live on in the clipboard.
void FrameTable::CutFrames()
{
    if (SelectedCount() == 0)
        return;
    CopyFrames();
    freeSelected();
}

bool FrameTable::PasteFrames(Point offset, std::string_view pictureName)
{
    DeselectAll();
    if (m_clipboard->frameCount + m_frames->frameCount > m_frameLimit)
        return false;
    for (int c = 0; c < m_clipboard->frameCount; ++c) {
        const int slot = NewFrame(pictureName);
        WkFrame& frame = GetFrame(slot);
        std::string freshName = std::move(frame.outputName);
        frame = m_clipboard->frames[size_t(c)];
        frame.outputName = std::move(freshName);
        moveBy(frame.rect, offset.x, offset.y);
        ++m_frames->selectedCount;
    }
    return true;
}

} // namespace cutter
