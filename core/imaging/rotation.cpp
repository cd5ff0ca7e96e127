// Lossless quarter turns. Pixels are moved whole at the picture's own depth, so palette
// pictures keep their indices and nothing is resampled.
//
// Image pixel (x, y) of a W x H picture goes, clockwise,
//     by 90 degrees to (H - 1 - y, x), by 180 to (W - 1 - x, H - 1 - y), by 270 to (y, W - 1 - x).
// Quarter turns walk the target in bands of rows so that the source is read a short run
// of a row at a time rather than a whole column per target row.

#include "core/dib.h"
#include "core/imaging/packed_pixels.h"
#include "core/orvik32.h"

#include <algorithm>
#include <cstring>

namespace orvik {

namespace {

constexpr int kBand = 32;

enum class Turn { Quarter = 1, Half = 2, ThreeQuarters = 3 };

template <int Bits>
void turnPixels(const core::DibLayout& src, const core::MutableDib& dst, Turn turn)
{
    const int W = src.width, H = src.height;
    const int TW = dst.layout.width, TH = dst.layout.height;
    if (turn == Turn::Half) {
        for (int y = 0; y < TH; ++y) {
            const uint8_t* from = src.imageRow(H - 1 - y);
            uint8_t* to = dst.imageRow(y);
            for (int x = 0; x < TW; ++x)
                writePacked<Bits>(to, uint32_t(x), readPacked<Bits>(from, uint32_t(W - 1 - x)));
        }
        return;
    }
    // Target row ty is source column W-1-ty (90) or ty (270); target column tx is source
    // row tx (270: counted from the top) or H-1-tx (90).
    uint8_t* targetRows[kBand];
    for (int band = 0; band < TH; band += kBand) {
        const int rows = std::min(kBand, TH - band);
        for (int r = 0; r < rows; ++r)
            targetRows[r] = dst.imageRow(band + r);
        for (int tx = 0; tx < TW; ++tx) {
            const int sy = turn == Turn::Quarter ? H - 1 - tx : tx;
            const uint8_t* from = src.imageRow(sy);
            for (int r = 0; r < rows; ++r) {
                const int ty = band + r;
                const int sx = turn == Turn::Quarter ? ty : W - 1 - ty;
                writePacked<Bits>(targetRows[r], uint32_t(tx), readPacked<Bits>(from, uint32_t(sx)));
            }
        }
    }
}

Picture rotate(const Picture& pic, Turn turn)
{
    auto src = core::inspectDib(pic);
    if (!src)
        return {};
    const bool quarter = turn != Turn::Half;
    core::NewDib spec;
    spec.width = quarter ? src->height : src->width;
    spec.height = quarter ? src->width : src->height;
    spec.bitCount = src->bitCount;
    spec.paletteEntries = std::min<uint32_t>(src->paletteEntries, 256);
    // biClrUsed is copied unless it claims entries the copied palette does not have.
    spec.clrUsed = src->clrUsed <= spec.paletteEntries ? src->clrUsed : spec.paletteEntries;
    const uint32_t important = core::readLe32(pic.data() + core::dib_field::biClrImportant);
    spec.clrImportant = important <= spec.paletteEntries ? important : 0;
    spec.xPelsPerMeter = quarter ? src->yPelsPerMeter : src->xPelsPerMeter;
    spec.yPelsPerMeter = quarter ? src->xPelsPerMeter : src->yPelsPerMeter;
    Picture result = core::createDib(spec);
    auto dst = core::mutableDib(result);
    if (!dst)
        return {};
    std::memcpy(dst->palette(), src->palette, size_t(spec.paletteEntries) * 4);
    const bool known = withDepth(src->bitCount, [&]<int Bits>() { turnPixels<Bits>(*src, *dst, turn); });
    return known ? result : Picture{};
}

} // namespace

Picture CRotation::Rotate90(const Picture& pic) { return rotate(pic, Turn::Quarter); }
Picture CRotation::Rotate180(const Picture& pic) { return rotate(pic, Turn::Half); }
Picture CRotation::Rotate270(const Picture& pic) { return rotate(pic, Turn::ThreeQuarters); }

Picture CRotation::RotateDIB(int code, const Picture& pic)
{
    switch (code) {
    case 1: return Rotate90(pic);
    case 2: return Rotate180(pic);
    case 3: return Rotate270(pic);
    default: return {};
    }
}

} // namespace orvik
