#pragma once
// A band of rows of the picture being composed: per pixel its colour channels (1 or 3)
// and its alpha, as floats from 0 to 1, colours not premultiplied. Layers and folders are
// blended into such bands row by row.

#include "psd/composition/blend_modes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace psd::composition {

class BandSurface {
public:
    BandSurface(int channels, int64_t width, int rows);

    int channels() const { return m_channels; }
    int64_t width() const { return m_width; }
    // floats of pixel x of a row: channels colours, then the alpha
    float* at(int row, int64_t x) { return m_pixels.data() + (size_t(row) * size_t(m_width) + size_t(x)) * m_stride; }
    const float* at(int row, int64_t x) const
    {
        return m_pixels.data() + (size_t(row) * size_t(m_width) + size_t(x)) * m_stride;
    }
    void fill(float colour, float alpha);
    void copyFrom(const BandSurface& other) { m_pixels = other.m_pixels; }

private:
    int m_channels;
    int64_t m_width;
    size_t m_stride;
    std::vector<float> m_pixels;
};

// How a source's pixels join what lies below them.
struct Blending {
    BlendMode mode = BlendMode::Normal;
    float factor = 1;               // opacity, multiplied into every source alpha
    const float* mask = nullptr;    // per pixel, multiplied in too, or none
    bool keepAlpha = false;         // clipped: the colour changes, the coverage stays the base's
};

// Blends count pixels of source (same layout as a surface's: colours then alpha) into
// destination. Component modes need three channels; on one they act as greyEquivalent.
void blendPixels(float* destination, const float* source, int64_t count, int channels, const Blending& blending);

// Moves destination towards what it was before (saved) where weight is below 1: the
// opacity and mask of a folder whose content blends straight into the layers below.
void fadeTowards(float* destination, const float* saved, int64_t count, int channels, float weight,
                 const float* mask);

} // namespace psd::composition
