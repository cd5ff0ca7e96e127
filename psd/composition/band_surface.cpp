/*
 * Holds a band of pixels as interleaved floats, the colour channels then one alpha per pixel, and
 * blends sources into such memory. blendPixels picks the kernel: one-channel bands use the mode's
 * grey equivalent, three-channel bands the per-channel kernel for separable modes and blendColour
 * for the rest. Every kernel runs through blendWith, which applies opacity, mask and keepAlpha.
 * fadeTowards then pulls a result back towards a saved copy.
 */
#include "psd/composition/band_surface.h"

#include <algorithm>

namespace psd::composition {

BandSurface::BandSurface(int channels, int64_t width, int rows)
    : m_channels(channels), m_width(width), m_stride(size_t(channels) + 1),
      m_pixels(size_t(width) * size_t(rows) * m_stride)
{
}

void BandSurface::fill(float colour, float alpha)
{
    // When colour equals alpha every float gets the same value, so one fill covers colours and
    // alphas alike.
    if (colour == alpha) { // white and opaque, or clear: one value throughout
        std::fill(m_pixels.begin(), m_pixels.end(), colour);
        return;
    }
    for (size_t i = 0; i < m_pixels.size(); i += m_stride) {
        std::fill_n(m_pixels.begin() + ptrdiff_t(i), m_channels, colour);
        m_pixels[i + size_t(m_channels)] = alpha;
    }
}

namespace {

// The source over the backdrop: where the backdrop is covered the mode mixes both
// colours, where it is not the source shows as it is (the usual compositing of blend
// modes), and the result's coverage is the union of both.
template <int N, typename Mix>
void blendWith(float* d, const float* s, int64_t count, const Blending& b, Mix mix)
{
    for (int64_t i = 0; i < count; ++i, d += N + 1, s += N + 1) {
        // Effective source alpha: 0.8 pixel alpha, 0.5 opacity and a 0.5 mask give 0.2. A zero,
        // negative or NaN result leaves the backdrop untouched.
        const float as = s[N] * b.factor * (b.mask ? b.mask[i] : 1.0f);
        if (!(as > 0))
            continue;
        const float ab = d[N];
        // Over an empty backdrop the source is copied as it is, except under keepAlpha, where
        // nothing may appear outside the base's coverage.
        if (ab <= 0) {
            if (b.keepAlpha)
                continue;
            std::copy(s, s + N, d);
            d[N] = as;
            continue;
        }
        float mixed[N];
        mix(d, s, mixed);
        // Over an opaque backdrop the output stays opaque, so the colour simply moves towards the
        // mixed one by the source alpha.
        if (ab >= 1) {
            for (int k = 0; k < N; ++k)
                d[k] += as * (mixed[k] - d[k]);
            continue;
        }
        // ao is the union of coverages: as 0.5 and ab 0.5 give 0.75. The colour weighs the plain
        // source where only it covers, the mixed colour where both do and the backdrop where only
        // it does, then divides by ao.
        const float ao = as + ab - as * ab;
        for (int k = 0; k < N; ++k)
            d[k] = (as * ((1 - ab) * s[k] + ab * mixed[k]) + (1 - as) * ab * d[k]) / ao;
        if (!b.keepAlpha)
            d[N] = ao;
    }
}

template <int N>
void blendSeparable(float* d, const float* s, int64_t count, const Blending& b)
{
    switch (b.mode) {
    case BlendMode::Normal:
        blendWith<N>(d, s, count, b, [](const float*, const float* src, float* out) { std::copy(src, src + N, out); });
        return;
    case BlendMode::Multiply:
        blendWith<N>(d, s, count, b, [](const float* bd, const float* src, float* out) {
            for (int k = 0; k < N; ++k)
                out[k] = bd[k] * src[k];
        });
        return;
    case BlendMode::Screen:
        blendWith<N>(d, s, count, b, [](const float* bd, const float* src, float* out) {
            for (int k = 0; k < N; ++k)
                out[k] = bd[k] + src[k] - bd[k] * src[k];
        });
        return;
    default: {
        const BlendMode mode = b.mode;
        blendWith<N>(d, s, count, b, [mode](const float* bd, const float* src, float* out) {
            for (int k = 0; k < N; ++k)
                out[k] = blendChannel(mode, bd[k], src[k]);
        });
        return;
    }
    }
}

} // namespace

void blendPixels(float* destination, const float* source, int64_t count, int channels, const Blending& blending)
{
    if (channels == 1) {
        Blending grey = blending;
        grey.mode = greyEquivalent(blending.mode);
        blendSeparable<1>(destination, source, count, grey);
    } else if (isSeparable(blending.mode)) {
        blendSeparable<3>(destination, source, count, blending);
    } else {
        const BlendMode mode = blending.mode;
        blendWith<3>(destination, source, count, blending,
                     [mode](const float* bd, const float* src, float* out) { blendColour(mode, bd, src, out); });
    }
}

void fadeTowards(float* destination, const float* saved, int64_t count, int channels, float weight,
                 const float* mask)
{
    const int stride = channels + 1;
    for (int64_t i = 0; i < count; ++i, destination += stride, saved += stride) {
        const float t = weight * (mask ? mask[i] : 1.0f);
        // A weight of 1 or more keeps the new result as it stands.
        if (t >= 1)
            continue;
        const float a0 = saved[channels], a1 = destination[channels];
        // Alpha is interpolated, and the colours are weighted by their alphas; where the blended
        // alpha is zero the saved colour is kept. t 0.25, a0 1 and a1 0 give alpha 0.75 with the
        // saved colour.
        const float a = (1 - t) * a0 + t * a1;
        for (int k = 0; k < channels; ++k)
            destination[k] = a > 0 ? ((1 - t) * a0 * saved[k] + t * a1 * destination[k]) / a : saved[k];
        destination[channels] = a;
    }
}

} // namespace psd::composition
