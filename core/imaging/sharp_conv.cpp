// Sharpening by an unsharp mask over the 3x3 neighbourhood:
//     out = p + strength / 100 x (p - mean of the 3x3 block around p),
// per component, clamped to 0..255. Neighbours beyond the picture's edges repeat the edge
// pixel. The mean is never divided: 9 x (p - mean) = 9p - (sum of the block), and the
// factor strength / 900 is a 16-bit fixed-point multiplier.
//
// Rows are processed in stored order. The original of the row above and of the current
// row are kept in two row buffers, so the target may be the source itself.

#include "core/dib.h"
#include "core/orvik32.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace orvik {

namespace {

constexpr int kMaxStrength = 1000;
constexpr int kFactorBits = 16;

// Sums of the three vertical neighbours of every column that the rectangle's pixels
// touch, at index x + 1 (index 0 and w + 1 stand for the repeated edge columns).
void sumColumns(const uint8_t* above, const uint8_t* centre, const uint8_t* below, int w, int x0,
                int x1, uint16_t* sums)
{
    const int lo = std::max(x0 - 1, 0), hi = std::min(x1, w - 1);
    for (size_t i = size_t(lo) * 3; i < size_t(hi + 1) * 3; ++i)
        sums[i + 3] = uint16_t(above[i] + centre[i] + below[i]);
    for (int c = 0; c < 3; ++c) {
        sums[c] = sums[3 + c];
        sums[size_t(w + 1) * 3 + c] = sums[size_t(w) * 3 + c];
    }
}

} // namespace

int CDibCtrlSubs::SharpConv(const uint8_t* rows, int w, int h, uint8_t* targetRows, int x0,
                            int y0, int x1, int y1, int strength)
{
    if (!rows || !targetRows || w <= 0 || h <= 0)
        return -1;
    if (x0 < 0 || y0 < 0 || x0 > x1 || y0 > y1 || x1 > w || y1 > h)
        return -1;
    if (strength < 0 || strength > kMaxStrength)
        return -1;
    const uint64_t stride = core::dibStride(w, 24);
    if (stride == 0)
        return -1;
    if (x0 == x1 || y0 == y1)
        return 0;

    const int32_t factor = (strength * (1 << kFactorBits) + 450) / 900;
    const size_t rowBytes = size_t(w) * 3;
    try {
        std::vector<uint8_t> above(rowBytes), centre(rowBytes);
        std::vector<uint16_t> sums(size_t(w + 2) * 3);
        // Image rows y0..y1-1 counted from the top are stored rows h-y1 .. h-1-y0.
        const int first = h - y1, last = h - 1 - y0;
        auto sourceRow = [&](int s) { return rows + size_t(std::clamp(s, 0, h - 1)) * stride; };
        std::memcpy(above.data(), sourceRow(first - 1), rowBytes);
        std::memcpy(centre.data(), sourceRow(first), rowBytes);

        for (int s = first; s <= last; ++s) {
            // The row below has not been written yet; at the edge it is the row itself.
            const uint8_t* below = s + 1 < h ? sourceRow(s + 1) : centre.data();
            sumColumns(above.data(), centre.data(), below, w, x0, x1, sums.data());
            uint8_t* out = targetRows + size_t(s) * stride;
            for (size_t i = size_t(x0) * 3; i < size_t(x1) * 3; ++i) {
                const int p = centre[i];
                const int block = sums[i] + sums[i + 3] + sums[i + 6];
                const int v = p + ((factor * (9 * p - block) + (1 << (kFactorBits - 1))) >> kFactorBits);
                out[i] = uint8_t(std::clamp(v, 0, 255));
            }
            if (s < last) {
                std::swap(above, centre);
                std::memcpy(centre.data(), sourceRow(s + 1), rowBytes);
            }
        }
        return 0;
    } catch (const std::bad_alloc&) {
        return -2;
    }
}

} // namespace orvik
