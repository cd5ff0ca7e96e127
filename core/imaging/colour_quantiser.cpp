// 24-bit to 8-bit colour reduction. A picture with no more distinct colours than the
// palette may hold keeps every colour exactly. Otherwise the palette is chosen by box
// splitting over a 5-5-5 histogram (median_cut.h) and the picture is mapped with
// Floyd-Steinberg error diffusion along serpentine rows.

#include "core/imaging/median_cut.h"
#include "core/orvik32.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

namespace orvik {

namespace {

uint32_t colourKey(const uint8_t* bgr)
{
    return uint32_t(bgr[0]) | (uint32_t(bgr[1]) << 8) | (uint32_t(bgr[2]) << 16);
}

// A small open-addressing table from 24-bit colours to palette indices, for pictures
// with at most 256 colours.
class ExactColours {
public:
    // False as soon as the picture holds more than `limit` colours.
    bool collect(const uint8_t* rows, size_t stride, int w, int h, int limit)
    {
        uint32_t last = 0xFFFFFFFFu;
        for (int y = 0; y < h; ++y) {
            const uint8_t* p = rows + size_t(y) * stride;
            for (int x = 0; x < w; ++x, p += 3) {
                const uint32_t key = colourKey(p);
                if (key == last)
                    continue;
                last = key;
                size_t slot = find(key);
                if (m_keys[slot] == kEmpty) {
                    if (int(m_colours.size()) == limit)
                        return false;
                    m_keys[slot] = key;
                    m_colours.push_back(key);
                }
            }
        }
        // Numbered in colour order, so that the palette does not depend on pixel order.
        std::sort(m_colours.begin(), m_colours.end());
        for (size_t i = 0; i < m_colours.size(); ++i)
            m_index[find(m_colours[i])] = uint8_t(i);
        return true;
    }

    const std::vector<uint32_t>& colours() const { return m_colours; }
    uint8_t indexOf(uint32_t key) const { return m_index[find(key)]; }

private:
    static constexpr size_t kSlots = 1024; // at most 256 used: probes stay short
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;

    size_t find(uint32_t key) const
    {
        size_t slot = (key * 2654435761u) >> 22;
        while (m_keys[slot] != kEmpty && m_keys[slot] != key)
            slot = (slot + 1) & (kSlots - 1);
        return slot;
    }

    std::array<uint32_t, kSlots> m_keys = filled();
    std::array<uint8_t, kSlots> m_index{};
    std::vector<uint32_t> m_colours;

    static std::array<uint32_t, kSlots> filled()
    {
        std::array<uint32_t, kSlots> a;
        a.fill(kEmpty);
        return a;
    }
};

// Nearest palette entry for a colour, answered for cells of a 6-6-6 cube and remembered:
// each cell is looked up in the palette once, for the colour at its centre.
class NearestColour {
public:
    explicit NearestColour(const std::vector<Rgb>& palette)
        : m_palette(palette), m_cells(size_t(1) << 18, kUnknown)
    {
    }

    int find(int red, int green, int blue)
    {
        uint16_t& cell = m_cells[(size_t(red >> 2) << 12) | (size_t(green >> 2) << 6) | size_t(blue >> 2)];
        if (cell == kUnknown)
            cell = search(red | 2, green | 2, blue | 2);
        return cell;
    }

private:
    static constexpr uint16_t kUnknown = 0xFFFF;

    uint16_t search(int red, int green, int blue) const
    {
        int best = 0, bestDistance = 1 << 30;
        for (size_t i = 0; i < m_palette.size(); ++i) {
            const int dr = m_palette[i].red - red, dg = m_palette[i].green - green,
                      db = m_palette[i].blue - blue;
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = int(i);
            }
        }
        return uint16_t(best);
    }

    const std::vector<Rgb>& m_palette;
    std::vector<uint16_t> m_cells;
};

void diffuse(const uint8_t* srcRows, size_t srcStride, uint8_t* dstRows, size_t dstStride, int w,
             int h, const std::vector<Rgb>& palette)
{
    NearestColour nearest(palette);
    // Errors in 1/16 units, one pixel of margin on each side; `below` gathers the next row's.
    std::vector<int32_t> here(size_t(w + 2) * 3), below(size_t(w + 2) * 3);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = srcRows + size_t(y) * srcStride;
        uint8_t* dst = dstRows + size_t(y) * dstStride;
        std::fill(below.begin(), below.end(), 0);
        const bool forward = (y & 1) == 0;
        const int step = forward ? 1 : -1;
        for (int i = 0; i < w; ++i) {
            const int x = forward ? i : w - 1 - i;
            const uint8_t* p = src + size_t(x) * 3;
            int32_t* e = &here[size_t(x + 1) * 3];
            const int blue = std::clamp(p[0] + ((e[0] + 8) >> 4), 0, 255);
            const int green = std::clamp(p[1] + ((e[1] + 8) >> 4), 0, 255);
            const int red = std::clamp(p[2] + ((e[2] + 8) >> 4), 0, 255);
            const int index = nearest.find(red, green, blue);
            dst[x] = uint8_t(index);
            const Rgb& chosen = palette[size_t(index)];
            const int errors[3] = {blue - chosen.blue, green - chosen.green, red - chosen.red};
            int32_t* next = e + 3 * step;
            int32_t* under = &below[size_t(x + 1) * 3];
            for (int c = 0; c < 3; ++c) {
                next[c] += errors[c] * 7;
                under[c - 3 * step] += errors[c] * 3;
                under[c] += errors[c] * 5;
                under[c + 3 * step] += errors[c];
            }
        }
        std::swap(here, below);
    }
}

} // namespace

int CErrorDef::Conv24to8(const uint8_t* srcRows, int srcStride, uint8_t* dstRows, int dstStride,
                         int w, int h, uint8_t* red, uint8_t* green, uint8_t* blue, int colours)
{
    if (!srcRows || !dstRows || !red || !green || !blue)
        return -1;
    if (w <= 0 || h <= 0 || colours < 1 || colours > 256)
        return -1;
    if (srcStride <= 0 || dstStride <= 0 || size_t(srcStride) < size_t(w) * 3 || dstStride < w)
        return -1;
    std::memset(red, 0, size_t(colours));
    std::memset(green, 0, size_t(colours));
    std::memset(blue, 0, size_t(colours));

    try {
        ExactColours exact;
        if (exact.collect(srcRows, size_t(srcStride), w, h, colours)) {
            const auto& list = exact.colours();
            for (size_t i = 0; i < list.size(); ++i) {
                blue[i] = uint8_t(list[i]);
                green[i] = uint8_t(list[i] >> 8);
                red[i] = uint8_t(list[i] >> 16);
            }
            for (int y = 0; y < h; ++y) {
                const uint8_t* p = srcRows + size_t(y) * size_t(srcStride);
                uint8_t* d = dstRows + size_t(y) * size_t(dstStride);
                for (int x = 0; x < w; ++x, p += 3)
                    d[x] = exact.indexOf(colourKey(p));
            }
            return 0;
        }

        ColourHistogram histogram;
        for (int y = 0; y < h; ++y) {
            const uint8_t* p = srcRows + size_t(y) * size_t(srcStride);
            for (int x = 0; x < w; ++x, p += 3)
                histogram.add(p[2], p[1], p[0]);
        }
        const std::vector<Rgb> palette = choosePalette(histogram, colours);
        if (palette.empty())
            return -1;
        for (size_t i = 0; i < palette.size(); ++i) {
            red[i] = palette[i].red;
            green[i] = palette[i].green;
            blue[i] = palette[i].blue;
        }
        diffuse(srcRows, size_t(srcStride), dstRows, size_t(dstStride), w, h, palette);
        return 0;
    } catch (const std::bad_alloc&) {
        return -2;
    }
}

} // namespace orvik
