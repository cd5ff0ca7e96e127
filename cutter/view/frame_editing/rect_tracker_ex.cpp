#include "cutter/view/frame_editing/rect_tracker_ex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace cutter {

namespace {

// Which edges a handle drags: -1 the left/top edge, 1 the right/bottom edge, 0 neither.
struct HandleEdges {
    int x = 0;
    int y = 0;
};

constexpr HandleEdges kEdges[8] = {
    {-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {0, -1}, {1, 0}, {0, 1}, {-1, 0},
};

int64_t area(const Rect& r)
{
    return int64_t(r.right - r.left) * int64_t(r.bottom - r.top);
}

bool meetsMinimum(const Rect& r)
{
    return r.right - r.left >= CRectTrackerEx::kMinimumSize && r.bottom - r.top >= CRectTrackerEx::kMinimumSize;
}

} // namespace

Rect normalizedRect(const Rect& r)
{
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

Rect CRectTrackerEx::handleRect(const Rect& rect, int handle)
{
    if (handle < 0 || handle > 7)
        return {};
    const Rect r = normalizedRect(rect);
    const int hs = kHandleSize;
    static constexpr int kColumn[8] = {0, 2, 2, 0, 1, 2, 1, 0};
    static constexpr int kRow[8] = {0, 0, 2, 2, 0, 1, 2, 1};
    const int xs[3] = {r.left, r.left + (r.width() - hs) / 2, r.right - hs};
    const int ys[3] = {r.top, r.top + (r.height() - hs) / 2, r.bottom - hs};
    const int x = xs[kColumn[handle]];
    const int y = ys[kRow[handle]];
    return {x, y, x + hs, y + hs};
}

int CRectTrackerEx::HitTest(Point p) const
{
    const Rect r = normalizedRect(m_rect);
    if (r.width() <= 0 || r.height() <= 0)
        return kHandleNone;
    for (int handle = 0; handle < 8; ++handle) {
        const Rect h = handleRect(r, handle);
        if (h.left <= p.x && p.x < h.right && h.top <= p.y && p.y < h.bottom)
            return handle;
    }
    if (r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom)
        return kHandleInside;
    return kHandleNone;
}

void CRectTrackerEx::PrepareDrag(bool ctrlHeld)
{
    m_snapshot = normalizedRect(m_rect);
    const Rect& s = m_snapshot;
    m_mainDiagonal = {};
    m_crossDiagonal = {};
    if (s.left != s.right) {
        const double slope = double(s.top - s.bottom) / double(s.left - s.right);
        m_mainDiagonal = {slope, s.top - slope * s.left};
        m_crossDiagonal = {-slope, s.top + slope * s.right};
    }
    m_aspectLock = ctrlHeld ? 0 : 1;
}

void CRectTrackerEx::beginTrack(int handle, Point start)
{
    m_lastHandle = handle;
    m_trackStart = start;
    m_trackBase = normalizedRect(m_rect);
}

bool CRectTrackerEx::trackTo(Point p)
{
    if (m_lastHandle < 0 || m_lastHandle > kHandleInside)
        return false;
    const int dx = p.x - m_trackStart.x;
    const int dy = p.y - m_trackStart.y;
    Rect r = m_trackBase;
    if (m_lastHandle == kHandleInside) {
        r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    } else {
        const HandleEdges e = kEdges[m_lastHandle];
        (e.x < 0 ? r.left : r.right) += e.x != 0 ? dx : 0;
        (e.y < 0 ? r.top : r.bottom) += e.y != 0 ? dy : 0;
    }
    r = AdjustRect(m_lastHandle, r);
    if (r == m_rect)
        return false;
    m_rect = r;
    return true;
}

int CRectTrackerEx::reportedHandle() const
{
    if (m_aspectLock && m_lastHandle >= 0 && m_lastHandle <= 3)
        return m_lastHandle + kLockedCornerBase;
    return m_lastHandle;
}

Rect CRectTrackerEx::AdjustRect(int handle, Rect r) const
{
    const Rect& b = m_bounds;
    if (handle == kHandleInside) {
        // Moving keeps the size; a rectangle wider than the area stays at its left edge.
        const int width = r.width();
        const int height = r.height();
        if (r.right > b.right)
            r.left = b.right - width;
        if (r.left < b.left)
            r.left = b.left;
        if (r.bottom > b.bottom)
            r.top = b.bottom - height;
        if (r.top < b.top)
            r.top = b.top;
        return {r.left, r.top, r.left + width, r.top + height};
    }
    if (handle < 0 || handle > 7)
        return r;
    // The dragged edges never cross: they stop at the minimum size.
    const HandleEdges e = kEdges[handle];
    if (e.x < 0 && r.right - r.left < kMinimumSize)
        r.left = r.right - kMinimumSize;
    if (e.x > 0 && r.right - r.left < kMinimumSize)
        r.right = r.left + kMinimumSize;
    if (e.y < 0 && r.bottom - r.top < kMinimumSize)
        r.top = r.bottom - kMinimumSize;
    if (e.y > 0 && r.bottom - r.top < kMinimumSize)
        r.bottom = r.top + kMinimumSize;
    r.left = std::clamp(r.left, b.left, std::max(b.left, b.right));
    r.right = std::clamp(r.right, b.left, std::max(b.left, b.right));
    r.top = std::clamp(r.top, b.top, std::max(b.top, b.bottom));
    r.bottom = std::clamp(r.bottom, b.top, std::max(b.top, b.bottom));
    if (m_aspectLock && handle <= 3)
        r = lockAspect(handle, r);
    return r;
}

Rect CRectTrackerEx::lockAspect(int handle, Rect r) const
{
    // Corners 0 and 2 lie on the main diagonal, 1 and 3 on the cross diagonal.
    const TrackerLine& line = (handle == 0 || handle == 2) ? m_mainDiagonal : m_crossDiagonal;
    if (line.slope == 0.0 || !std::isfinite(line.slope))
        return r;
    int& x = (handle == 0 || handle == 3) ? r.left : r.right;
    int& y = (handle == 0 || handle == 1) ? r.top : r.bottom;
    // Keep x and take y from the diagonal, or keep y and take x; the smaller one wins.
    Rect byX = r;
    Rect byY = r;
    {
        int& yOfX = (handle == 0 || handle == 1) ? byX.top : byX.bottom;
        yOfX = int(x * line.slope + line.intercept + 0.5);
        int& xOfY = (handle == 0 || handle == 3) ? byY.left : byY.right;
        xOfY = int((y - line.intercept) / line.slope + 0.5);
    }
    byX = normalizedRect(byX);
    byY = normalizedRect(byY);
    Rect chosen = area(byX) <= area(byY) ? byX : byY;
    const Rect& other = area(byX) <= area(byY) ? byY : byX;
    // The smaller one may fall under the minimum on its computed side; the other cannot.
    if (!meetsMinimum(chosen) && meetsMinimum(other))
        chosen = other;
    return chosen;
}

bool CRectTrackerEx::DrawTrackerRect()
{
    if (m_skipCount > 0) {
        --m_skipCount;
        return false;
    }
    return true;
}

} // namespace cutter
