// One level of undo: the undo table holds the frames as they were at the last snapshot,
// and undo and redo are the same exchange of the two tables.
#include "cutter/document/frame_table.h"

#include <utility>

namespace cutter {

void FrameTable::SaveUndo()
{
    *m_undo = *m_frames;
    m_undoAvailable = true;
    m_undoDone = false;
}

void FrameTable::SwapUndo()
{
    if (!m_undoAvailable)
        return;
    std::swap(m_frames, m_undo);
    if (m_frames->selectedCount == 0)
        m_framesUnsaved = false;
    m_undoDone = !m_undoDone;
}

void FrameTable::ClearUndo()
{
    m_undoAvailable = false;
    m_undoDone = false;
}

} // namespace cutter
