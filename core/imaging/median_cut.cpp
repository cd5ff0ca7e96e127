#include "core/imaging/median_cut.h"

#include <array>

namespace orvik {

namespace {

struct Box {
    std::array<int, 3> lo{0, 0, 0};                 // inclusive cell bounds: red, green, blue
    std::array<int, 3> hi{ColourHistogram::kSide - 1, ColourHistogram::kSide - 1,
                          ColourHistogram::kSide - 1};
    CellStats stats;
    double error = 0;      // squared distance of its pixels from their mean
    bool splittable = false;
    int axis = 0;          // best split: [lo, cut] and [cut + 1, hi] along axis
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

// Gathers the box's statistics, shrinks it to its occupied cells and finds its best split.
void analyse(const ColourHistogram& histogram, Box& box)
{
    std::array<std::array<CellStats, ColourHistogram::kSide>, 3> slices{};
    CellStats total;
    for (int r = box.lo[0]; r <= box.hi[0]; ++r)
        for (int g = box.lo[1]; g <= box.hi[1]; ++g)
            for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
                const CellStats& c = histogram.cell(r, g, b);
                if (c.count == 0)
                    continue;
                slices[0][size_t(r)].add(c);
                slices[1][size_t(g)].add(c);
                slices[2][size_t(b)].add(c);
                total.add(c);
            }
    box.stats = total;
    box.splittable = false;
    if (total.count == 0) {
        box.error = 0;
        return;
    }
    box.error = double(total.squares) - spread(total);

    double best = spread(total);
    for (int axis = 0; axis < 3; ++axis) {
        const auto& s = slices[size_t(axis)];
        while (s[size_t(box.lo[axis])].count == 0)
            ++box.lo[axis];
        while (s[size_t(box.hi[axis])].count == 0)
            --box.hi[axis];
        CellStats left;
        for (int cut = box.lo[axis]; cut < box.hi[axis]; ++cut) {
            left.add(s[size_t(cut)]);
            const double score = spread(left) + spread(minus(total, left));
            if (score > best) {
                best = score;
                box.splittable = true;
                box.axis = axis;
                box.cut = cut;
            }
        }
    }
}

} // namespace

std::vector<Rgb> choosePalette(const ColourHistogram& histogram, int colours)
{
    std::vector<Box> boxes(1);
    analyse(histogram, boxes[0]);
    if (boxes[0].stats.count == 0 || colours <= 0)
        return {};
    boxes.reserve(size_t(colours));
    while (int(boxes.size()) < colours) {
        Box* worst = nullptr;
        for (Box& b : boxes)
            if (b.splittable && (!worst || b.error > worst->error))
                worst = &b;
        if (!worst)
            break;
        Box upper = *worst;
        upper.lo[size_t(worst->axis)] = worst->cut + 1;
        worst->hi[size_t(worst->axis)] = worst->cut;
        analyse(histogram, *worst);
        analyse(histogram, upper);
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
