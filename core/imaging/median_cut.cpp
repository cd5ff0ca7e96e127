#include "core/imaging/median_cut.h"

#include <algorithm>

namespace orvik {

namespace {

constexpr int kMaxSide = 256;

// A box owns the entries [begin, end) of the shared entry list: splitting a box
// partitions its range, so each analysis reads only its own entries.
struct Box {
    size_t begin = 0, end = 0;
    std::array<int, 3> lo{0, 0, 0}; // inclusive bounds, red, green, blue
    std::array<int, 3> hi{0, 0, 0};
    CellStats stats;
    double error = 0; // squared distance of its pixels from their mean
    bool splittable = false;
    int axis = 0;     // best split: at <= cut and at > cut along axis
    int cut = 0;
};

CellStats minus(const CellStats& a, const CellStats& b)
{
    return {a.count - b.count, a.red - b.red, a.green - b.green, a.blue - b.blue,
            a.squares - b.squares};
}

// |sum|^2 / count: the larger it is for two halves together, the smaller their error.
double spread(const CellStats& s)
{
    const double r = double(s.red), g = double(s.green), b = double(s.blue);
    return (r * r + g * g + b * b) / double(s.count);
}

using Slices = std::array<std::array<CellStats, kMaxSide>, 3>;

// Gathers the box's statistics, shrinks it to its occupied positions and finds its best split.
void analyse(const std::vector<HistogramEntry>& entries, Box& box, Slices& slices)
{
    for (int axis = 0; axis < 3; ++axis)
        std::fill(slices[size_t(axis)].begin() + box.lo[size_t(axis)],
                  slices[size_t(axis)].begin() + box.hi[size_t(axis)] + 1, CellStats{});
    CellStats total;
    for (size_t i = box.begin; i < box.end; ++i) {
        const HistogramEntry& e = entries[i];
        for (size_t axis = 0; axis < 3; ++axis)
            slices[axis][e.at[axis]].add(e.stats);
        total.add(e.stats);
    }
    box.stats = total;
    box.splittable = false;
    if (total.count == 0) {
        box.error = 0;
        return;
    }
    box.error = double(total.squares) - spread(total);

    double best = spread(total);
    for (size_t axis = 0; axis < 3; ++axis) {
        const auto& s = slices[axis];
        while (s[size_t(box.lo[axis])].count == 0)
            ++box.lo[axis];
        while (s[size_t(box.hi[axis])].count == 0)
            --box.hi[axis];
        // Both halves hold the occupied first and last slices, so neither is empty.
        CellStats left;
        for (int cut = box.lo[axis]; cut < box.hi[axis]; ++cut) {
            left.add(s[size_t(cut)]);
            const double score = spread(left) + spread(minus(total, left));
            if (score > best) {
                best = score;
                box.splittable = true;
                box.axis = int(axis);
                box.cut = cut;
            }
        }
    }
}

} // namespace

std::vector<HistogramEntry> ColourHistogram::entries() const
{
    std::vector<HistogramEntry> result;
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].count != 0)
            result.push_back({{uint8_t(i >> 10), uint8_t((i >> 5) & 31), uint8_t(i & 31)}, m_cells[i]});
    return result;
}

std::vector<Rgb> choosePalette(std::vector<HistogramEntry> entries, int side, int colours)
{
    if (entries.empty() || colours <= 0 || side <= 0 || side > kMaxSide)
        return {};
    Slices slices;
    std::vector<Box> boxes(1);
    boxes[0].end = entries.size();
    boxes[0].hi = {side - 1, side - 1, side - 1};
    analyse(entries, boxes[0], slices);
    boxes.reserve(size_t(colours));
    while (int(boxes.size()) < colours) {
        Box* worst = nullptr;
        for (Box& b : boxes)
            if (b.splittable && (!worst || b.error > worst->error))
                worst = &b;
        if (!worst)
            break;
        const size_t axis = size_t(worst->axis);
        const int cut = worst->cut;
        const auto middle = std::partition(entries.begin() + ptrdiff_t(worst->begin),
                                           entries.begin() + ptrdiff_t(worst->end),
                                           [&](const HistogramEntry& e) { return e.at[axis] <= cut; });
        Box upper = *worst;
        upper.begin = size_t(middle - entries.begin());
        upper.lo[axis] = cut + 1;
        worst->end = upper.begin;
        worst->hi[axis] = cut;
        analyse(entries, *worst, slices);
        analyse(entries, upper, slices);
        boxes.push_back(upper); // capacity reserved: `worst` stays valid until here
    }

    std::vector<Rgb> palette;
    palette.reserve(boxes.size());
    for (const Box& b : boxes) {
        const uint64_t n = b.stats.count, half = n / 2;
        palette.push_back({uint8_t((b.stats.red + half) / n), uint8_t((b.stats.green + half) / n),
                           uint8_t((b.stats.blue + half) / n)});
    }
    return palette;
}

} // namespace orvik
