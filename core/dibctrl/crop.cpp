#include "core/dib_ctrl.h"
#include "core/dibctrl/derived_dib.h"

#include <algorithm>
#include <cstring>

namespace core {

Picture CDibCtrl::CropPicture(const CropRect& rect, const Picture& pic)
{
    const auto src = inspectDib(pic);
    if (!src)
        return {};
    const int bits = src->bitCount;
    if (bits != 1 && bits != 8 && bits != 16 && bits != 24)
        return {};

    // Whatever part of the rectangle lies outside the picture is dropped; 64-bit sums
    // because the rectangle comes from the caller unchecked.
    const int64_t left = std::max(rect.left, 0);
    const int64_t top = std::max(rect.top, 0);
    const int64_t width = std::min<int64_t>(rect.right, src->width) - left;
    const int64_t height = std::min<int64_t>(rect.bottom, src->height) - top;
    if (width <= 0 || height <= 0)
        return {};

    NewDib spec = derivedDib(*src, int(width), int(height), bits);
    if (bits == 1)
        spec.paletteEntries = spec.clrUsed = 2;
    else if (bits == 8)
        // An 8-bit index reaches 256 entries at most; a wider gap before the rows of a
        // BMP file holds nothing a pixel could refer to.
        spec.paletteEntries = spec.clrUsed = std::min(src->paletteEntries, 256u);
    Picture out = createDib(spec);
    const auto dst = mutableDib(out);
    if (!dst)
        return {};

    for (uint32_t i = 0; i < spec.paletteEntries; ++i) {
        uint8_t b, g, r;
        src->paletteEntry(i, b, g, r);
        setPaletteEntry(dst->palette(), i, b, g, r);
    }

    const int firstRow = src->height - int(top) - int(height);
    const int bytesPerPixel = bits / 8;
    for (int j = 0; j < int(height); ++j) {
        const uint8_t* s = src->row(firstRow + j);
        uint8_t* d = dst->row(j);
        if (bits == 1) {
            // Bit by bit, so that any left edge works.
            for (int x = 0; x < int(width); ++x)
                if (paletteIndexAt(s, int(left) + x, 1))
                    setBit(d, x);
        } else {
            std::memcpy(d, s + size_t(left) * size_t(bytesPerPixel), size_t(width) * size_t(bytesPerPixel));
        }
    }
    return out;
}

} // namespace core
