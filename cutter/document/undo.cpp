// One level of undo: the undo table holds the frames as they were at the last snapshot,
// and undo and redo are the same exchange of the two tables.
#include "cutter/document/trimora_doc.h"

#include <utility>

namespace cutter {

void CTrimoraDoc::SaveUndo()
{
    *m_undo = *m_frames;
    m_undoAvailable = 1;
    m_undoDone = 0;
}

void CTrimoraDoc::SwapUndo()
{
    if (m_undoAvailable == 0)
        return;
    std::swap(m_frames, m_undo);
    if (m_frames->selectedCount == 0)
        m_framesUnsaved = 0;
    m_undoDone = m_undoDone != 0 ? 0 : 1;
}

void CTrimoraDoc::ClearUndo()
{
    m_undoAvailable = 0;
    m_undoDone = 0;
}

} // namespace cutter
