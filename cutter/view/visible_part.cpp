#include "cutter/view/visible_part.h"

#include <algorithm>
#include <cmath>

namespace cutter {

namespace {

// Each window pixel repeats the source pixel under it: column = floor(view / factor).
// The same rule places the frames, so pixels and frame edges stay in step at any scroll.
std::vector<int> repetitionMap(int viewStart, int count, double factor, int sourceStart, int sourceCount)
{
    std::vector<int> map(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const int source = int(std::floor((viewStart + i) / factor)) - sourceStart;
        map[size_t(i)] = std::clamp(source, 0, sourceCount - 1);
    }
    return map;
}

} // namespace

VisiblePlan planVisiblePart(zoom::Size client, int scrollX, int scrollY, zoom::Size display,
                            zoom::Size scaled, double factor)
{
    VisiblePlan plan;
    if (factor <= 0.0 || client.width <= 0 || client.height <= 0 || display.width <= 0 || display.height <= 0)
        return plan;
    scrollX = std::max(scrollX, 0);
    scrollY = std::max(scrollY, 0);
    plan.width = std::min(client.width, scaled.width - scrollX);
    plan.height = std::min(client.height, scaled.height - scrollY);
    if (plan.empty())
        return {};

    if (factor > 1.0) {
        // The source pixels under the window, the last one rounded up.
        const double right = std::ceil((scrollX + plan.width) / factor - 1e-9);
        const double bottom = std::ceil((scrollY + plan.height) / factor - 1e-9);
        plan.source.left = std::min(int(std::floor(scrollX / factor)), display.width - 1);
        plan.source.top = std::min(int(std::floor(scrollY / factor)), display.height - 1);
        plan.source.right = std::clamp(int(right), plan.source.left + 1, display.width);
        plan.source.bottom = std::clamp(int(bottom), plan.source.top + 1, display.height);
        plan.columns = repetitionMap(scrollX, plan.width, factor, plan.source.left,
                                     plan.source.right - plan.source.left);
        plan.rows = repetitionMap(scrollY, plan.height, factor, plan.source.top,
                                  plan.source.bottom - plan.source.top);
        return plan;
    }

    // The reduced copy may be a pixel smaller than the zoomed size: draw what it holds.
    plan.source.left = std::min(scrollX, display.width);
    plan.source.top = std::min(scrollY, display.height);
    plan.source.right = std::min(scrollX + plan.width, display.width);
    plan.source.bottom = std::min(scrollY + plan.height, display.height);
    plan.width = plan.source.right - plan.source.left;
    plan.height = plan.source.bottom - plan.source.top;
    if (plan.empty())
        return {};
    return plan;
}

} // namespace cutter
