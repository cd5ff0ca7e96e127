#include "cutter/cutout/fit_to_canvas.h"

#include "core/dib.h"
#include "core/dibctrl/derived_dib.h"

#include <algorithm>
#include <cstring>

namespace cutter {
namespace {

// Palettes made by the 24-to-8 conversion use at most this many entries, so the entry
// after them is free for the margin colour.
constexpr uint32_t kMarginEntry = 236;

bool hasColourEntry(const core::DibLayout& src)
{
    const uint32_t declared = src.clrUsed == 0 ? 256 : src.clrUsed;
    const uint32_t count = std::min(declared, src.paletteEntries);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t b, g, r;
        src.paletteEntry(i, b, g, r);
        if (b != g || g != r)
            return true;
    }
    return false;
}

// The 8-bit canvas palette and the index its margins take.
uint8_t paletteForEightBit(const core::DibLayout& src, uint8_t* palette, core::COLORREF colour)
{
    const bool colourPalette = hasColourEntry(src);
    // Entries the source does not hold: a grey ramp, so that index 255 is white in a
    // short grey palette too.
    core::writeGreyPalette(palette, true);
    const uint32_t kept = std::min<uint32_t>(src.paletteEntries, colourPalette ? kMarginEntry : 256);
    std::memcpy(palette, src.palette, size_t(kept) * 4);
    if (!colourPalette)
        return 255;
    for (uint32_t i = kept; i < kMarginEntry; ++i)
        core::setPaletteEntry(palette, i, 0, 0, 0);
    core::setPaletteEntry(palette, kMarginEntry, core::blueOf(colour), core::greenOf(colour),
                          core::redOf(colour));
    for (uint32_t i = kMarginEntry + 1; i < 256; ++i)
        core::setPaletteEntry(palette, i, 0, 0, 0);
    return uint8_t(kMarginEntry);
}

void fillRow(uint8_t* row, int width, int bitCount, core::COLORREF colour, uint8_t index)
{
    switch (bitCount) {
    case 24:
        for (int x = 0; x < width; ++x) {
            row[3 * x] = core::blueOf(colour);
            row[3 * x + 1] = core::greenOf(colour);
            row[3 * x + 2] = core::redOf(colour);
        }
        break;
    case 8: std::memset(row, index, size_t(width)); break;
    default:
        for (int x = 0; x < width; ++x)
            core::setBit(row, x);
        break;
    }
}

// Copies count pixels from column fromX of one row to column toX of another.
void copyPixels(const uint8_t* from, int fromX, uint8_t* to, int toX, int count, int bitCount)
{
    if (bitCount != 1) {
        const int bytes = bitCount / 8;
        std::memcpy(to + size_t(toX) * size_t(bytes), from + size_t(fromX) * size_t(bytes),
                    size_t(count) * size_t(bytes));
        return;
    }
    for (int i = 0; i < count; ++i) {
        const int sx = fromX + i, dx = toX + i;
        const uint8_t mask = uint8_t(0x80 >> (dx % 8));
        if (core::paletteIndexAt(from, sx, 1) != 0)
            to[dx / 8] = uint8_t(to[dx / 8] | mask);
        else
            to[dx / 8] = uint8_t(to[dx / 8] & ~mask);
    }
}

} // namespace

core::Picture FitToCanvas(const core::Picture& pic, int width, int height, core::COLORREF colour)
{
    const auto src = core::inspectDib(pic);
    if (!src || width <= 0 || height <= 0)
        return {};
    const int bits = src->bitCount;
    if (bits != 1 && bits != 8 && bits != 24)
        return {};
    if (src->width == width && src->height == height)
        return pic;

    // A side longer than the canvas is cut keeping its centre.
    const int cutLeft = src->width > width ? (src->width - width) / 2 : 0;
    const int cutTop = src->height > height ? (src->height - height) / 2 : 0;
    const int w = std::min(src->width, width);
    const int h = std::min(src->height, height);
    // Margins: odd remainders go to the right and the top.
    const int left = (width - w) / 2;
    const int bottom = (height - h) / 2;

    core::NewDib spec = core::derivedDib(*src, width, height, bits);
    spec.paletteEntries = bits == 24 ? 0 : (bits == 8 ? 256 : 2);
    spec.clrUsed = spec.paletteEntries;
    core::Picture canvas = core::createDib(spec);
    const auto dst = core::mutableDib(canvas);
    if (!dst)
        return {};

    uint8_t marginIndex = 0;
    if (bits == 8) {
        marginIndex = paletteForEightBit(*src, dst->palette(), colour);
    } else if (bits == 1) {
        for (uint32_t i = 0; i < 2; ++i) {
            uint8_t b, g, r;
            src->paletteEntry(i, b, g, r);
            core::setPaletteEntry(dst->palette(), i, b, g, r);
        }
    }

    for (int y = 0; y < height; ++y) {
        uint8_t* row = dst->row(y);
        fillRow(row, width, bits, colour, marginIndex);
        // Stored row y of the canvas holds stored row y - bottom of the kept part.
        const int keptRow = y - bottom;
        if (keptRow < 0 || keptRow >= h)
            continue;
        // Stored rows count from the bottom: cutting rows from the top leaves the bottom
        // (h_src - cutTop - h) rows cut as well.
        const int sourceRow = src->height - cutTop - h + keptRow;
        copyPixels(src->row(sourceRow), cutLeft, row, left, w, bits);
    }
    return canvas;
}

} // namespace cutter
