#pragma once
// CRectTrackerEx: the geometry of the group tracker while the user drags it. Handles
// 0 to 8 (0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left, 4 top, 5 right,
// 6 bottom, 7 left, 8 inside), the hit test, the 10 x 10 minimum, the limit to the
// picture area and, for corners, the aspect lock along the diagonals of the rectangle
// the drag started from. No window here: the frame editor feeds it mouse positions in
// content coordinates (window pixels plus the scroll position) and draws what it says.

#include "cutter/document/wk_frame.h"

namespace cutter {

// y = slope * x + intercept, in content pixels.
struct TrackerLine {
    double slope = 0.0;
    double intercept = 0.0;
};

class CRectTrackerEx {
public:
    static constexpr int kMinimumSize = 10;
    static constexpr int kHandleSize = 6;
    static constexpr int kHandleInside = 8;
    static constexpr int kHandleNone = -1;
    // Corner handles are reported as 10 to 13 while the aspect lock holds.
    static constexpr int kLockedCornerBase = 10;

    Rect& rect() { return m_rect; }
    const Rect& rect() const { return m_rect; }
    void setRect(const Rect& r) { m_rect = r; }
    const Rect& bounds() const { return m_bounds; }
    void setBounds(const Rect& bounds) { m_bounds = bounds; }

    // The handle under a point: a resize handle 0..7 (drawn inside the rectangle), 8
    // inside, -1 outside.
    int HitTest(Point point) const;
    // The square of handle 0..7 (left, top, right, bottom exclusive).
    static Rect handleRect(const Rect& rect, int handle);

    // Snapshots the rectangle and its two diagonals; the aspect holds unless CTRL is down.
    void PrepareDrag(bool ctrlHeld);
    bool aspectLocked() const { return m_aspectLock != 0; }
    const Rect& snapshot() const { return m_snapshot; }
    const TrackerLine& mainDiagonal() const { return m_mainDiagonal; }   // top-left to bottom-right
    const TrackerLine& crossDiagonal() const { return m_crossDiagonal; } // top-right to bottom-left

    // Starts dragging handle 0..8 from a content point.
    void beginTrack(int handle, Point start);
    // The mouse is now at a content point: the dragged edges follow it (the whole
    // rectangle for handle 8), then AdjustRect constrains the result. True when the
    // rectangle changed.
    bool trackTo(Point point);
    int lastHandle() const { return m_lastHandle; }
    void endTrack() { m_lastHandle = kHandleNone; }
    // The handle as told to the view while tracking (corners 10..13 under the aspect lock).
    int reportedHandle() const;

    // The constraints of a drag: the minimum size on the dragged edges, the picture area
    // (handle 8 keeps the size and is pushed back inside), and the aspect lock on corners.
    Rect AdjustRect(int handle, Rect r) const;

    // The view scrolled while tracking: the next two redraws of the tracking rectangle
    // are skipped. DrawTrackerRect answers whether this redraw is to be drawn.
    void skipRedraws() { m_skipCount = 2; }
    bool DrawTrackerRect();
    int skipCount() const { return m_skipCount; }

private:
    Rect lockAspect(int handle, Rect r) const;

    Rect m_rect{};
    Rect m_bounds{};
    int m_skipCount = 0;
    int m_lastHandle = kHandleNone;
    Rect m_snapshot{};
    TrackerLine m_mainDiagonal;
    TrackerLine m_crossDiagonal;
    int m_aspectLock = 0;
    Point m_trackStart{};
    Rect m_trackBase{};
};

// The rectangle with left <= right and top <= bottom.
Rect normalizedRect(const Rect& r);

} // namespace cutter
