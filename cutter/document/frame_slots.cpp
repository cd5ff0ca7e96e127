// Frame slots: a frame is a record of the fixed table whose state is not free. New
// frames take the lowest free slot, and their name number belongs to that slot.
#include "cutter/document/frame_table.h"

#include "cutter/document/name_pattern.h"
#include "cutter/document/number_formatter.h"

namespace cutter {
namespace {

bool inTable(int index)
{
    return index >= 0 && index < kFrameLimit;
}

} // namespace

FrameTable::FrameTable()
    : m_frames(std::make_unique<FrameSlots>()), m_undo(std::make_unique<FrameSlots>()),
      m_clipboard(std::make_unique<FrameClipboard>())
{
}

FrameTable::~FrameTable() = default;

bool FrameTable::IsFrame(int index) const
{
    return inTable(index) && GetFrame(index).state != kFrameFree;
}

bool FrameTable::IsSelected(int index) const
{
    return inTable(index) && GetFrame(index).state == kFrameSelected;
}

void FrameTable::SelectFrame(int index)
{
    if (!inTable(index) || GetFrame(index).state != kFrameUsed)
        return;
    GetFrame(index).state = kFrameSelected;
    ++m_frames->selectedCount;
}

void FrameTable::UnselectFrame(int index)
{
    if (!IsSelected(index))
        return;
    GetFrame(index).state = kFrameUsed;
    --m_frames->selectedCount;
}

WkFrame* FrameTable::FirstSelected()
{
    m_selectionCursor = -1;
    return NextSelected();
}

WkFrame* FrameTable::NextSelected()
{
    while (++m_selectionCursor < kFrameLimit) {
        if (IsSelected(m_selectionCursor))
            return &GetFrame(m_selectionCursor);
    }
    m_selectionCursor = kFrameLimit;
    return nullptr;
}

int FrameTable::NewFrame(std::string_view pictureName)
{
    if (m_frames->frameCount >= m_frameLimit)
        return -1;
    int index = 0;
    while (index < kFrameLimit && GetFrame(index).state != kFrameFree)
        ++index;
    if (index == kFrameLimit)
        return -1;

    int start = 0, step = 0;
    const std::string format = ExpandNamePattern(m_defaultFrame.outputName, pictureName, start, step);
    WkFrame& frame = GetFrame(index);
    frame = m_defaultFrame;
    frame.state = kFrameUsed;
    frame.outputName = frameName(format, start, step, index);
    ++m_frames->frameCount;
    m_framesUnsaved = true;
    return index;
}

void FrameTable::DeleteFrame(int index)
{
    if (!IsFrame(index))
        return;
    UnselectFrame(index);
    GetFrame(index).state = kFrameFree;
    --m_frames->frameCount;
    // A freed key frame would leave alignment a stale rectangle to align to.
    if (m_frames->keyIndex == index)
        m_frames->keyIndex = -1;
    m_framesUnsaved = true;
}

void FrameTable::freeSelected()
{
    for (WkFrame& frame : m_frames->frames) {
        if (frame.state == kFrameSelected) {
            frame.state = kFrameFree;
            --m_frames->frameCount;
        }
    }
    m_frames->selectedCount = 0;
    m_frames->keyIndex = -1;
}

// Unlike cutting (frame_clipboard.cpp), deleting the selection counts as a saved state:
// the frames-unsaved flag is cleared, not set.
void FrameTable::DeleteSelected()
{
    freeSelected();
    m_framesUnsaved = false;
}

void FrameTable::ClearFrames()
{
    for (WkFrame& frame : m_frames->frames)
        frame.state = kFrameFree;
    m_frames->frameCount = 0;
    m_frames->selectedCount = 0;
    m_frames->keyIndex = -1;
}

void FrameTable::RenameAllFrames(std::string_view pictureName)
{
    int start = 0, step = 0;
    const std::string format = ExpandNamePattern(m_defaultFrame.outputName, pictureName, start, step);
    for (int i = 0; i < kFrameLimit; ++i)
        GetFrame(i).outputName = frameName(format, start, step, i);
}

} // namespace cutter
