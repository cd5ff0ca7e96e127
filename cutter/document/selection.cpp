// Selecting frames: all, none, by a point and by a rectangle, each keeping the key
// index (the reference frame of alignment) as the last frame that became selected.
#include "cutter/document/frame_table.h"

#include <algorithm>

namespace cutter {

void FrameTable::DeselectAll()
{
    for (WkFrame& frame : m_frames->frames) {
        if (frame.state == kFrameSelected)
            frame.state = kFrameUsed;
    }
    m_frames->selectedCount = 0;
    m_frames->keyIndex = -1;
}

void FrameTable::SelectAll()
{
    int changed = -1;
    for (int i = 0; i < kFrameLimit; ++i) {
        if (GetFrame(i).state == kFrameUsed) {
            GetFrame(i).state = kFrameSelected;
            changed = i;
        }
    }
    m_frames->keyIndex = changed;
    m_frames->selectedCount = m_frames->frameCount;
}

int FrameTable::hitFrame(Point point) const
{
    for (int i = 0; i < kFrameLimit; ++i) {
        const Rect& r = GetFrame(i).rect;
        if (IsFrame(i) && r.left <= point.x && point.x < r.right && r.top <= point.y && point.y < r.bottom)
            return i;
    }
    return -1;
}

int FrameTable::highestSelected() const
{
    for (int i = kFrameLimit - 1; i >= 0; --i) {
        if (IsSelected(i))
            return i;
    }
    return -1;
}

int FrameTable::SelectAt(Point point, SelectMode mode)
{
    const int hit = hitFrame(point);
    if (mode == kSelectReplace) {
        DeselectAll();
        if (hit >= 0) {
            SelectFrame(hit);
            m_frames->keyIndex = hit;
        }
        return hit;
    }
    if (hit < 0)
        return -1;
    if (IsSelected(hit)) {
        UnselectFrame(hit);
        m_frames->keyIndex = highestSelected();
    } else {
        SelectFrame(hit);
        m_frames->keyIndex = hit;
    }
    return hit;
}

int FrameTable::SelectInRect(const Rect& rect, SelectMode mode)
{
    if (mode == kSelectReplace)
        DeselectAll();
    for (int i = 0; i < kFrameLimit; ++i) {
        const Rect& r = GetFrame(i).rect;
        if (!IsFrame(i) || r.left < rect.left || r.right > rect.right || r.top < rect.top || r.bottom > rect.bottom)
            continue;
        if (mode == kSelectToggle && IsSelected(i)) {
            UnselectFrame(i);
            m_frames->keyIndex = -1;
        } else if (!IsSelected(i)) {
            SelectFrame(i);
            m_frames->keyIndex = i;
        }
    }
    return m_frames->selectedCount;
}

bool FrameTable::SelectedBounds(Rect& bounds) const
{
    bool any = false;
    for (int i = 0; i < kFrameLimit; ++i) {
        if (!IsSelected(i))
            continue;
        const Rect& r = GetFrame(i).rect;
        if (!any) {
            bounds = r;
            any = true;
            continue;
        }
        bounds.left = std::min(bounds.left, r.left);
        bounds.top = std::min(bounds.top, r.top);
        bounds.right = std::max(bounds.right, r.right);
        bounds.bottom = std::max(bounds.bottom, r.bottom);
    }
    return any;
}

} // namespace cutter
