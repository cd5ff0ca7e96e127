#include "core/imaging/area_reducer.h"

#include <new>

namespace orvik {

namespace {

// Horizontal weights sum to 2^22 (255 x 2^22 < 2^32), fine enough for spans of
// thousands of pixels; a horizontally reduced sample is kept as value x 256 (at most
// 65280, a uint16). Vertical weights sum to 2^16, so the vertical sum stays below
// 65280 x 2^16 < 2^32 and the whole reduction runs in uint32.
constexpr int kHorizontalBits = 22;
constexpr int kVerticalBits = 16;
constexpr int kHorizontalShift = kHorizontalBits - 8;
constexpr uint32_t kHorizontalRound = 1u << (kHorizontalShift - 1);
constexpr int kFinalShift = kVerticalBits + 8;
constexpr uint32_t kFinalRound = 1u << (kFinalShift - 1);

// The channel loops are written out: kept in registers, the three sums make the
// horizontal pass (which touches every source sample) about twice as fast.
template <int C>
void reduceRow(const uint8_t* src, const AreaSpans& h, uint16_t* out)
{
    const uint32_t* weights = h.weights.data();
    for (const AreaSpan& span : h.spans) {
        const uint8_t* s = src + size_t(span.first) * C;
        const uint32_t* w = weights + span.weights;
        if constexpr (C == 3) {
            uint32_t b = kHorizontalRound, g = kHorizontalRound, r = kHorizontalRound;
            for (uint32_t k = 0; k < span.count; ++k, s += 3) {
                const uint32_t weight = w[k];
                b += weight * s[0];
                g += weight * s[1];
                r += weight * s[2];
            }
            out[0] = uint16_t(b >> kHorizontalShift);
            out[1] = uint16_t(g >> kHorizontalShift);
            out[2] = uint16_t(r >> kHorizontalShift);
        } else {
            static_assert(C == 1, "one or three channels");
            uint32_t v = kHorizontalRound;
            for (uint32_t k = 0; k < span.count; ++k)
                v += w[k] * s[k];
            out[0] = uint16_t(v >> kHorizontalShift);
        }
        out += C;
    }
}

} // namespace

AreaSpans areaSpans(uint32_t sourceLength, uint32_t targetLength, int bits)
{
    // In units of 1/targetLength source pixel, source position j covers [j*t, (j+1)*t)
    // and target position i covers [i*S, (i+1)*S): every overlap is a whole number.
    const uint64_t S = sourceLength, t = targetLength;
    AreaSpans result;
    result.spans.resize(targetLength);
    result.weights.reserve(size_t(sourceLength) + targetLength);
    for (uint64_t i = 0; i < t; ++i) {
        const uint64_t lo = i * S, hi = lo + S;
        AreaSpan& span = result.spans[size_t(i)];
        span.first = uint32_t(lo / t);
        span.count = uint32_t((hi - 1) / t - lo / t + 1);
        span.weights = uint32_t(result.weights.size());
        uint64_t previous = 0;
        for (uint64_t j = span.first; j < uint64_t(span.first) + span.count; ++j) {
            const uint64_t end = (j + 1) * t < hi ? (j + 1) * t : hi;
            const uint64_t cumulative = ((end - lo) << bits) + S / 2;
            const uint64_t rounded = cumulative / S; // the last one is exactly 1 << bits
            result.weights.push_back(uint32_t(rounded - previous));
            previous = rounded;
        }
    }
    return result;
}

bool reduceByArea(int srcW, int srcH, int dstW, int dstH, int channels,
                  const std::function<const uint8_t*(int y)>& sourceRow,
                  const std::function<void(int y, const uint8_t* samples)>& targetRow)
{
    if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0 || dstW > srcW || dstH > srcH)
        return false;
    if (channels != 1 && channels != 3)
        return false;
    try {
        const AreaSpans horizontal = areaSpans(uint32_t(srcW), uint32_t(dstW), kHorizontalBits);
        const AreaSpans vertical = areaSpans(uint32_t(srcH), uint32_t(dstH), kVerticalBits);
        const size_t samples = size_t(dstW) * size_t(channels);
        std::vector<uint16_t> reducedRow(samples);
        std::vector<uint32_t> sum(samples);
        std::vector<uint8_t> out(samples);
        int reducedY = -1;

        for (int ty = 0; ty < dstH; ++ty) {
            const AreaSpan& span = vertical.spans[size_t(ty)];
            const uint32_t* w = vertical.weights.data() + span.weights;
            for (uint32_t k = 0; k < span.count; ++k) {
                const int y = int(span.first + k);
                if (y != reducedY) {
                    // Only a row straddling two target rows is used twice; it is the last
                    // row reduced, so one row of cache is enough.
                    const uint8_t* src = sourceRow(y);
                    if (channels == 3)
                        reduceRow<3>(src, horizontal, reducedRow.data());
                    else
                        reduceRow<1>(src, horizontal, reducedRow.data());
                    reducedY = y;
                }
                const uint32_t weight = w[k];
                const uint16_t* r = reducedRow.data();
                uint32_t* s = sum.data();
                if (k == 0)
                    for (size_t i = 0; i < samples; ++i)
                        s[i] = weight * r[i];
                else
                    for (size_t i = 0; i < samples; ++i)
                        s[i] += weight * r[i];
            }
            for (size_t i = 0; i < samples; ++i)
                out[i] = uint8_t((sum[i] + kFinalRound) >> kFinalShift);
            targetRow(ty, out.data());
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace orvik
