#pragma once
// Palette choice for colour reduction by box splitting. The colours of a picture are
// given as histogram entries: points on a cube of `side` steps a component (the 5-5-5
// cells of a photo, or the exact colours of a picture with few of them), each with the
// exact colour sums of the pixels it holds. The box with the largest squared error is
// split next, across whichever axis and at whichever plane leaves the two halves with the
// least total squared error; each final box gives the mean of its pixels.

#include <array>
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
    void addPixels(uint8_t r, uint8_t g, uint8_t b, uint64_t n)
    {
        count += n;
        red += n * r;
        green += n * g;
        blue += n * b;
        squares += n * (uint32_t(r * r) + uint32_t(g * g) + uint32_t(b * b));
    }
};

struct HistogramEntry {
    std::array<uint8_t, 3> at{}; // red, green, blue position on the cube
    CellStats stats;
};

// The 5-5-5 histogram of a picture with many colours.
class ColourHistogram {
public:
    static constexpr int kSide = 32;

    ColourHistogram() : m_cells(size_t(kSide) * kSide * kSide) {}

    void add(uint8_t red, uint8_t green, uint8_t blue)
    {
        m_cells[(size_t(red >> 3) << 10) | (size_t(green >> 3) << 5) | size_t(blue >> 3)]
            .addPixels(red, green, blue, 1);
    }

    // The occupied cells.
    std::vector<HistogramEntry> entries() const;

private:
    std::vector<CellStats> m_cells;
};

// Up to `colours` colours (fewer when there are fewer entries). side is at most 256.
std::vector<Rgb> choosePalette(std::vector<HistogramEntry> entries, int side, int colours);

} // namespace orvik
