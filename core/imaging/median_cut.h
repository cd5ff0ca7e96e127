#pragma once
// Palette choice for colour reduction: a histogram over the 5-5-5 colour cube that keeps
// the exact colour sums of each cell, split box by box. The box with the largest squared
// error is split next, across whichever axis and at whichever plane leaves the two halves
// with the least total squared error; each final box gives the mean of its pixels.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvik {

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

struct CellStats {
    uint64_t count = 0;
    uint64_t red = 0, green = 0, blue = 0; // sums of the 8-bit components
    uint64_t squares = 0;                  // sum of red^2 + green^2 + blue^2

    void add(const CellStats& o)
    {
        count += o.count;
        red += o.red;
        green += o.green;
        blue += o.blue;
        squares += o.squares;
    }
};

class ColourHistogram {
public:
    static constexpr int kSide = 32;

    ColourHistogram() : m_cells(size_t(kSide) * kSide * kSide) {}

    void add(uint8_t red, uint8_t green, uint8_t blue)
    {
        CellStats& c = m_cells[cellIndex(red >> 3, green >> 3, blue >> 3)];
        ++c.count;
        c.red += red;
        c.green += green;
        c.blue += blue;
        c.squares += uint32_t(red * red) + uint32_t(green * green) + uint32_t(blue * blue);
    }

    static size_t cellIndex(int r, int g, int b) { return (size_t(r) << 10) | (size_t(g) << 5) | size_t(b); }
    const CellStats& cell(int r, int g, int b) const { return m_cells[cellIndex(r, g, b)]; }

private:
    std::vector<CellStats> m_cells;
};

// Up to `colours` colours (fewer when the picture has fewer occupied cells).
std::vector<Rgb> choosePalette(const ColourHistogram& histogram, int colours);

} // namespace orvik
