// Arranging the selected frames: alignment and same size against the key frame, even
// spacing, and mapping a group from one rectangle onto another.
#include "cutter/document/frame_table.h"

#include "cutter/commands/command_ids.h"
#include "cutter/document/coordinate_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace cutter {
namespace {

int64_t widthOf(const Rect& r)
{
    return int64_t(r.right) - r.left;
}

int64_t heightOf(const Rect& r)
{
    return int64_t(r.bottom) - r.top;
}

// (int)(value + 0.5) for a mapped coordinate, kept inside 32 bits (a NaN maps to 0).
int32_t roundedCoordinate(double value)
{
    const double v = value + 0.5;
    if (!(v > double(INT32_MIN)))
        return v < 0 ? INT32_MIN : 0;
    if (v >= double(INT32_MAX))
        return INT32_MAX;
    return int32_t(v);
}

int32_t mapCoordinate(int32_t c, int32_t fromOrigin, int64_t fromSize, int32_t toOrigin, int64_t toSize)
{
    // A group of no extent cannot be scaled; it is moved.
    if (fromSize == 0)
        return wrap32(int64_t(c) - fromOrigin + toOrigin);
    const double scale = double(toSize) / double(fromSize);
    return roundedCoordinate(scale * (double(c) - fromOrigin) + toOrigin);
}

// Start and end of a frame along the spacing axis.
int32_t& lowEdge(Rect& r, bool across)
{
    return across ? r.left : r.top;
}
int32_t lowEdge(const Rect& r, bool across)
{
    return across ? r.left : r.top;
}
int32_t& highEdge(Rect& r, bool across)
{
    return across ? r.right : r.bottom;
}
int32_t highEdge(const Rect& r, bool across)
{
    return across ? r.right : r.bottom;
}

} // namespace

void FrameTable::AlignSelected(int commandId)
{
    const int key = KeyIndex();
    if (SelectedCount() < 2 || key < 0 || !IsFrame(key))
        return;
    const Rect k = GetFrame(key).rect;
    for (int i = 0; i < kFrameLimit; ++i) {
        if (i == key || !IsSelected(i))
            continue;
        Rect& r = GetFrame(i).rect;
        const int64_t w = widthOf(r), h = heightOf(r);
        switch (commandId) {
        case cmd::kAlignLeft:
            r.left = k.left;
            break;
        case cmd::kAlignHorizontalCentre:
            r.left = wrap32(widthOf(k) / 2 + k.left - w / 2);
            break;
        case cmd::kAlignRight:
            r.left = wrap32(int64_t(k.right) - w);
            break;
        case cmd::kAlignTop:
            r.top = k.top;
            break;
        case cmd::kAlignVerticalCentre:
            r.top = wrap32(heightOf(k) / 2 + k.top - h / 2);
            break;
        case cmd::kAlignBottom:
            r.top = wrap32(int64_t(k.bottom) - h);
            break;
        default:
            return;
        }
        r.right = wrap32(int64_t(r.left) + w);
        r.bottom = wrap32(int64_t(r.top) + h);
    }
}

void FrameTable::SameSizeSelected(int commandId)
{
    const int key = KeyIndex();
    if (SelectedCount() < 2 || key < 0 || !IsFrame(key))
        return;
    const bool width = commandId == cmd::kSameWidth || commandId == cmd::kSameSize;
    const bool height = commandId == cmd::kSameHeight || commandId == cmd::kSameSize;
    const Rect k = GetFrame(key).rect;
    for (int i = 0; i < kFrameLimit; ++i) {
        if (i == key || !IsSelected(i))
            continue;
        Rect& r = GetFrame(i).rect;
        if (width)
            r.right = wrap32(int64_t(r.left) + widthOf(k));
        if (height)
            r.bottom = wrap32(int64_t(r.top) + heightOf(k));
    }
}

void FrameTable::SpaceSelected(int commandId)
{
    if (SelectedCount() < 3 || (commandId != cmd::kSpaceAcross && commandId != cmd::kSpaceDown))
        return;
    const bool across = commandId == cmd::kSpaceAcross;
    auto centre = [across](const WkFrame* f) {
        const Rect& r = f->rect;
        return (int64_t(highEdge(r, across)) - lowEdge(r, across)) / 2 + lowEdge(r, across);
    };

    std::vector<WkFrame*> order;
    for (WkFrame* f = FirstSelected(); f != nullptr; f = NextSelected())
        order.push_back(f);
    const int64_t n = int64_t(order.size());
    if (n < 3)
        return;
    std::sort(order.begin(), order.end(),
              [&](const WkFrame* a, const WkFrame* b) { return centre(a) < centre(b); });

    int64_t sum = 0;
    for (const WkFrame* f : order)
        sum += int64_t(highEdge(f->rect, across)) - lowEdge(f->rect, across);
    const int64_t gap =
        (int64_t(highEdge(order.back()->rect, across)) - lowEdge(order.front()->rect, across) - sum) / (n - 1);
    for (size_t i = 1; i < order.size(); ++i) {
        Rect& r = order[i]->rect;
        const int64_t size = int64_t(highEdge(r, across)) - lowEdge(r, across);
        lowEdge(r, across) = wrap32(int64_t(highEdge(order[i - 1]->rect, across)) + gap);
        highEdge(r, across) = wrap32(int64_t(lowEdge(r, across)) + size);
    }
}

void FrameTable::MapFrame(const Rect& from, const Rect& to, WkFrame& frame)
{
    Rect& r = frame.rect;
    const int64_t fw = widthOf(from), fh = heightOf(from), tw = widthOf(to), th = heightOf(to);
    r.left = mapCoordinate(r.left, from.left, fw, to.left, tw);
    r.right = mapCoordinate(r.right, from.left, fw, to.left, tw);
    r.top = mapCoordinate(r.top, from.top, fh, to.top, th);
    r.bottom = mapCoordinate(r.bottom, from.top, fh, to.top, th);
}

void FrameTable::MapSelected(const Rect& from, const Rect& to)
{
    for (WkFrame* f = FirstSelected(); f != nullptr; f = NextSelected())
        MapFrame(from, to, *f);
}

} // namespace cutter
