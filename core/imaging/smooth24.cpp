// Smooth enlargement by bilinear interpolation. Pixel centres are aligned: target
// position i samples source position (i + 1/2) * S / D - 1/2, clamped to the picture, so
// the picture neither shifts nor darkens at its edges. The mapping is the same read from
// the top or from the bottom, so rows are processed in their stored order.

#include "core/dib.h"
#include "core/orvik32.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace orvik {

namespace {

constexpr int kFractionBits = 11;
constexpr uint32_t kOne = 1u << kFractionBits;
// A horizontally mixed sample is value << 11 (< 2^19); mixing two of them vertically
// stays below 2^30.
constexpr int kFinalShift = 2 * kFractionBits;
constexpr uint32_t kFinalRound = 1u << (kFinalShift - 1);

struct Tap {
    uint32_t near = 0;     // first source position
    uint32_t far = 0;      // second source position (the same at the edges)
    uint32_t fraction = 0; // weight of `far`, in 1/kOne
};

std::vector<Tap> taps(int sourceLength, int targetLength)
{
    std::vector<Tap> result(static_cast<size_t>(targetLength));
    const int64_t S = sourceLength, D = targetLength;
    const int64_t last = (S - 1) << kFractionBits;
    for (int64_t i = 0; i < D; ++i) {
        // ((2i + 1) S - D) / 2D source pixels, in fixed point, rounded to nearest. The
        // whole pixels are divided out first so that the shift cannot overflow.
        const int64_t numerator = (2 * i + 1) * S - D;
        int64_t position = 0;
        if (numerator > 0) {
            const int64_t whole = numerator / (2 * D), rest = numerator % (2 * D);
            position = (whole << kFractionBits) + ((rest << kFractionBits) + D) / (2 * D);
        }
        position = std::min(position, last);
        Tap& t = result[size_t(i)];
        t.near = uint32_t(position >> kFractionBits);
        t.fraction = uint32_t(position & (kOne - 1));
        t.far = t.fraction ? t.near + 1 : t.near;
    }
    return result;
}

// One source row (3 samples a pixel) mixed horizontally to the target width.
void mixRow(const uint8_t* src, const std::vector<Tap>& columns, uint32_t* out)
{
    for (const Tap& t : columns) {
        const uint8_t* a = src + 3 * size_t(t.near);
        const uint8_t* b = src + 3 * size_t(t.far);
        const uint32_t wa = kOne - t.fraction, wb = t.fraction;
        out[0] = a[0] * wa + b[0] * wb;
        out[1] = a[1] * wa + b[1] * wb;
        out[2] = a[2] * wa + b[2] * wb;
        out += 3;
    }
}

} // namespace

int CDibCtrlSubs::Smooth24(const uint8_t* srcRows, int mode, uint8_t* dstRows, int srcW, int srcH,
                           int dstW, int dstH, const uint8_t* blue, const uint8_t* green,
                           const uint8_t* red)
{
    if (!srcRows || !dstRows || srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0)
        return -1;
    if (mode != 0 && mode != 1)
        return -1;
    if (mode == 0 && (!blue || !green || !red))
        return -1;
    const uint64_t srcStride = core::dibStride(srcW, mode == 1 ? 24 : 8);
    const uint64_t dstStride = core::dibStride(dstW, 24);
    if (srcStride == 0 || dstStride == 0)
        return -1;

    try {
        const std::vector<Tap> columns = taps(srcW, dstW);
        const std::vector<Tap> rows = taps(srcH, dstH);
        const size_t samples = size_t(dstW) * 3;
        std::vector<uint32_t> upper(samples), lower(samples);
        std::vector<uint8_t> expanded(mode == 0 ? size_t(srcW) * 3 : 0);
        int64_t upperRow = -1, lowerRow = -1;

        auto mixSourceRow = [&](uint32_t y, std::vector<uint32_t>& out) {
            const uint8_t* src = srcRows + size_t(y) * srcStride;
            if (mode == 0) {
                for (size_t x = 0; x < size_t(srcW); ++x) {
                    expanded[3 * x] = blue[src[x]];
                    expanded[3 * x + 1] = green[src[x]];
                    expanded[3 * x + 2] = red[src[x]];
                }
                src = expanded.data();
            }
            mixRow(src, columns, out.data());
        };

        for (int ty = 0; ty < dstH; ++ty) {
            const Tap& t = rows[size_t(ty)];
            if (t.near != upperRow) {
                // Rows advance monotonically: the old lower row is usually the new upper one.
                if (t.near == lowerRow) {
                    std::swap(upper, lower);
                    std::swap(upperRow, lowerRow);
                } else {
                    mixSourceRow(t.near, upper);
                    upperRow = t.near;
                }
            }
            if (t.far != lowerRow) {
                mixSourceRow(t.far, lower);
                lowerRow = t.far;
            }
            const uint32_t wa = kOne - t.fraction, wb = t.fraction;
            const uint32_t* a = upper.data();
            const uint32_t* b = lower.data();
            uint8_t* out = dstRows + size_t(ty) * dstStride;
            for (size_t i = 0; i < samples; ++i)
                out[i] = uint8_t((a[i] * wa + b[i] * wb + kFinalRound) >> kFinalShift);
        }
        return 0;
    } catch (const std::bad_alloc&) {
        return -2;
    }
}

} // namespace orvik
