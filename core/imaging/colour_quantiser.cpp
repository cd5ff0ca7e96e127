// 24-bit to 8-bit colour reduction. A picture with no more distinct colours than the
// palette may hold keeps every colour exactly. Otherwise the palette is chosen by box
// splitting (median_cut.h) over the picture's exact colours when there are not too many
// of them, else over a 5-5-5 histogram, and the picture is mapped with Floyd-Steinberg
// error diffusion along serpentine rows to the exactly nearest palette entry.

#include "core/imaging/median_cut.h"
#include "core/imaging/nearest_colour.h"
#include "core/orvik32.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace orvik {

namespace {

uint32_t colourKey(const uint8_t* bgr)
{
    return uint32_t(bgr[0]) | (uint32_t(bgr[1]) << 8) | (uint32_t(bgr[2]) << 16);
}

// The distinct colours of a picture and their pixel counts, in an open-addressing table,
// for pictures with no more than kExactLimit colours.
class ExactColours {
public:
    static constexpr size_t kExactLimit = 32768;

    // False as soon as the picture turns out to hold more than kExactLimit colours.
    bool collect(const uint8_t* rows, size_t stride, int w, int h)
    {
        m_keys.assign(kSlots, kEmpty);
        m_counts.assign(kSlots, 0);
        for (int y = 0; y < h; ++y) {
            const uint8_t* p = rows + size_t(y) * stride;
            uint32_t last = kEmpty;
            uint64_t* run = nullptr;
            for (int x = 0; x < w; ++x, p += 3) {
                const uint32_t key = colourKey(p);
                if (key != last) {
                    const size_t slot = find(key);
                    if (m_keys[slot] == kEmpty) {
                        if (m_colours.size() == kExactLimit)
                            return false;
                        m_keys[slot] = key;
                        m_colours.push_back(key);
                    }
                    last = key;
                    run = &m_counts[slot];
                }
                ++*run;
            }
        }
        // Numbered in colour order, so that the palette does not depend on pixel order.
        std::sort(m_colours.begin(), m_colours.end());
        return true;
    }

    const std::vector<uint32_t>& colours() const { return m_colours; }
    uint64_t count(uint32_t key) const { return m_counts[find(key)]; }

    // The position of a collected colour in colours().
    size_t indexOf(uint32_t key) const
    {
        return size_t(std::lower_bound(m_colours.begin(), m_colours.end(), key) - m_colours.begin());
    }

private:
    static constexpr size_t kSlots = 4 * kExactLimit; // at most a quarter used: short probes
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;

    size_t find(uint32_t key) const
    {
        size_t slot = (key * 2654435761u) >> 15;
        while (m_keys[slot] != kEmpty && m_keys[slot] != key)
            slot = (slot + 1) & (kSlots - 1);
        return slot;
    }

    std::vector<uint32_t> m_keys;
    std::vector<uint64_t> m_counts;
    std::vector<uint32_t> m_colours;
};

void mapExactly(const uint8_t* srcRows, size_t srcStride, uint8_t* dstRows, size_t dstStride, int w,
                int h, const ExactColours& exact)
{
    for (int y = 0; y < h; ++y) {
        const uint8_t* p = srcRows + size_t(y) * srcStride;
        uint8_t* d = dstRows + size_t(y) * dstStride;
        uint32_t last = 0xFFFFFFFFu;
        uint8_t index = 0;
        for (int x = 0; x < w; ++x, p += 3) {
            const uint32_t key = colourKey(p);
            if (key != last) {
                last = key;
                index = uint8_t(exact.indexOf(key));
            }
            d[x] = index;
        }
    }
}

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
        std::vector<HistogramEntry> entries;
        int side = 256;
        if (exact.collect(srcRows, size_t(srcStride), w, h)) {
            const auto& list = exact.colours();
            if (list.size() <= size_t(colours)) {
                mapExactly(srcRows, size_t(srcStride), dstRows, size_t(dstStride), w, h, exact);
                for (size_t i = 0; i < list.size(); ++i) {
                    blue[i] = uint8_t(list[i]);
                    green[i] = uint8_t(list[i] >> 8);
                    red[i] = uint8_t(list[i] >> 16);
                }
                return 0;
            }
            // Few colours, but more than the palette holds: choose among the exact colours.
            entries.reserve(list.size());
            for (uint32_t key : list) {
                HistogramEntry e;
                e.at = {uint8_t(key >> 16), uint8_t(key >> 8), uint8_t(key)};
                e.stats.addPixels(e.at[0], e.at[1], e.at[2], exact.count(key));
                entries.push_back(e);
            }
        } else {
            ColourHistogram histogram;
            for (int y = 0; y < h; ++y) {
                const uint8_t* p = srcRows + size_t(y) * size_t(srcStride);
                for (int x = 0; x < w; ++x, p += 3)
                    histogram.add(p[2], p[1], p[0]);
            }
            entries = histogram.entries();
            side = ColourHistogram::kSide;
        }
        const std::vector<Rgb> palette = choosePalette(std::move(entries), side, colours);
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
