#pragma once
// Nearest-colour look-up for error diffusion.

#include "core/imaging/median_cut.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace orvik {

// The nearest palette entry (least squared distance, the lower index on a tie) for any
// colour. The colour cube is cut into 5-5-5 cells; the first colour looked up in a cell
// gives the cell its candidates, the entries that can be nearest to some colour in it:
// those whose least distance to the cell is within the smallest greatest distance of any
// entry. Every later look-up there compares a handful of entries, not the palette.
class NearestColour {
public:
    explicit NearestColour(const std::vector<Rgb>& palette)
        : m_palette(palette), m_cells(size_t(1) << 15)
    {
    }

    int find(int red, int green, int blue)
    {
        Cell& cell = m_cells[(size_t(red >> 3) << 10) | (size_t(green >> 3) << 5) | size_t(blue >> 3)];
        if (cell.count == 0)
            fill(cell, red & ~7, green & ~7, blue & ~7);
        // Distance and index packed in one key: the least key is the nearest entry, the
        // lower index on a tie, and the loop has no branch to mispredict.
        const uint8_t* candidates = m_pool.data() + cell.offset;
        uint32_t best = 0xFFFFFFFFu;
        for (uint32_t i = 0; i < cell.count; ++i) {
            const Rgb& c = m_palette[candidates[i]];
            const int dr = c.red - red, dg = c.green - green, db = c.blue - blue;
            best = std::min(best, (uint32_t(dr * dr + dg * dg + db * db) << 8) | candidates[i]);
        }
        return int(best & 255);
    }

private:
    struct Cell {
        uint32_t offset = 0;
        uint32_t count = 0; // 0: candidates not yet known
    };

    // Least and greatest squared distance from v to the 8 values lo .. lo + 7.
    static int nearSquare(int v, int lo)
    {
        const int d = v < lo ? lo - v : v > lo + 7 ? v - lo - 7 : 0;
        return d * d;
    }
    static int farSquare(int v, int lo)
    {
        const int d = std::max(std::abs(v - lo), std::abs(v - lo - 7));
        return d * d;
    }

    void fill(Cell& cell, int red, int green, int blue)
    {
        int limit = 1 << 30;
        for (const Rgb& c : m_palette)
            limit = std::min(limit, farSquare(c.red, red) + farSquare(c.green, green) + farSquare(c.blue, blue));
        cell.offset = uint32_t(m_pool.size());
        for (size_t i = 0; i < m_palette.size(); ++i) {
            const Rgb& c = m_palette[i];
            if (nearSquare(c.red, red) + nearSquare(c.green, green) + nearSquare(c.blue, blue) <= limit)
                m_pool.push_back(uint8_t(i));
        }
        cell.count = uint32_t(m_pool.size() - cell.offset);
    }

    const std::vector<Rgb>& m_palette;
    std::vector<Cell> m_cells;
    std::vector<uint8_t> m_pool; // the candidates of every filled cell
};

} // namespace orvik
