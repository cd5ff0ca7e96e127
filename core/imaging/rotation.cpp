// Lossless quarter turns. Pixels are moved whole at the picture's own depth, so palette
// pictures keep their indices and nothing is resampled.
//
// Image pixel (x, y) of a W x H picture goes, clockwise,
//     by 90 degrees to (H - 1 - y, x), by 180 to (W - 1 - x, H - 1 - y), by 270 to (y, W - 1 - x).
// Quarter turns of whole-byte pixels go tile by tile; those of 1- and 4-bit pixels walk
// the target in bands of rows, so that the source is read a short run of a row at a time
// rather than a whole column per target row.

#include "core/dib.h"
#include "core/imaging/packed_pixels.h"
#include "core/orvik32.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace orvik {

namespace {

constexpr int kBand = 32;

enum class Turn { Quarter = 1, Half = 2, ThreeQuarters = 3 };

// Quarter turns of whole-byte pixels, a transpose in square tiles: the tile's source
// rows and target rows both stay in the cache while it is copied, so every line of the
// picture is read and written once instead of once per band.
template <int Bytes>
void turnQuarterInTiles(const core::DibLayout& src, const core::MutableDib& dst, Turn turn)
{
    // Measured on 8000 x 6000 colour pictures: 512 pixels square keeps a tile's source
    // lines in the first-level cache and its target rows in the second, and is about
    // twice as fast as 64.
    constexpr int kTile = 512;
    const int W = src.width, H = src.height;
    const int TW = dst.layout.width, TH = dst.layout.height;
    // Target column tx reads source image row H-1-tx (90) or tx (270); from one target
    // column to the next the source row moves by one stored row.
    const ptrdiff_t stride = ptrdiff_t(src.stride);
    const ptrdiff_t step = turn == Turn::Quarter ? stride : -stride;
    for (int ty0 = 0; ty0 < TH; ty0 += kTile) {
        const int ty1 = std::min(TH, ty0 + kTile);
        for (int tx0 = 0; tx0 < TW; tx0 += kTile) {
            const int tx1 = std::min(TW, tx0 + kTile);
            const uint8_t* firstRow = src.imageRow(turn == Turn::Quarter ? H - 1 - tx0 : tx0);
            for (int ty = ty0; ty < ty1; ++ty) {
                const int sx = turn == Turn::Quarter ? ty : W - 1 - ty;
                const uint8_t* from = firstRow + ptrdiff_t(sx) * Bytes;
                uint8_t* to = dst.imageRow(ty) + ptrdiff_t(tx0) * Bytes;
                for (int tx = tx0; tx < tx1; ++tx, from += step, to += Bytes)
                    std::memcpy(to, from, Bytes);
            }
        }
    }
}

template <int Bits>
void turnPixels(const core::DibLayout& src, const core::MutableDib& dst, Turn turn)
{
    if constexpr (Bits % 8 == 0) {
        if (turn != Turn::Half) {
            turnQuarterInTiles<Bits / 8>(src, dst, turn);
            return;
        }
    }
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
