/*
 * Builds the square 24-bit thumbnail cells shown for folder items. MakeCell fits a picture into
 * the square, widens a 1-bit result to 24 bits and sharpens it. It then copies the result centred
 * onto a white cell, and for shortcuts it stamps BADGE into the bottom-left corner. MakeCells
 * makes the 96 cell first and fits the 48 cell from it. The icon functions skip fitting:
 * MakeIconCells draws the icon on a 48 cell and doubles it pixel by pixel, and
 * MakeStretchedIconCell scales by nearest neighbour to any size.
 */
#include "browser/catalog/cell_maker.h"

#include "browser/catalog/image_list.h"
#include "core/dib.h"

#include <algorithm>
#include <cstring>

namespace browser {

// Each character picks a grey level through badgeLevel.
const std::array<const char*, kBadgeSide> BADGE = {
    "GGGGGGGGGGK", //
    "GWWWWWWWWWK", //
    "GWWWKKKKWWK", //
    "GWWWWKKKWWK", //
    "GWWWKKKKWWK", //
    "GWWKKKWKWWK", //
    "GWWKKWWWWWK", //
    "GWWKWWWWWWK", //
    "GWWWKWWWWWK", //
    "GWWWWWWWWWK", //
    "KKKKKKKKKKK", //
};

namespace {

uint8_t badgeLevel(char c)
{
    switch (c) {
    case 'K':
        return 1; // near-black, not 0
    case 'G':
        return 129;
    // Any other character, including 'W', is white.
    default:
        return 255;
    }
}

void stampBadge(core::MutableDib& cell)
{
    for (int y = 0; y < kBadgeSide; ++y) {
        // Row y of the mark from the top lands on image row size - 11 + y.
        uint8_t* row = cell.imageRow(cell.layout.height - kBadgeSide + y);
        for (int x = 0; x < kBadgeSide; ++x)
            std::memset(row + 3 * x, badgeLevel(BADGE[size_t(y)][x]), 3);
    }
}

// Copies a 24-bit picture into the cell with its bottom-left pixel at (left, bottom)
// counted from the cell's bottom-left corner; what falls outside is cut off.
void place24(core::MutableDib& cell, const core::DibLayout& from, int left, int bottom)
{
    // The copy is cut at the cell's right and top edges, and the cell's width is used as its side.
    const int side = cell.layout.width;
    const int width = std::min(from.width, side - left);
    const int height = std::min(from.height, side - bottom);
    for (int r = 0; r < height; ++r)
        std::memcpy(cell.row(bottom + r) + 3 * left, from.row(r), size_t(width) * 3);
}

} // namespace

core::Picture MakeCell(core::CDibCtrl& dib, const core::Picture& picture, int size, bool shortcut)
{
    core::Picture fitted = dib.FitPicture(picture, size, size);
    if (!fitted)
        return {};
    auto layout = core::inspectDib(fitted);
    if (!layout)
        return {};
    // Only 1-bit results are widened here; any depth still not 24 bits after sharpening makes the
    // cell fail.
    if (layout->bitCount == 1)
        fitted = dib.Conv1to24(fitted);
    core::Picture sharp = dib.SharpenPicture(std::move(fitted), kCellSharpness);
    const auto from = core::inspectDib(sharp);
    if (!from || from->bitCount != 24)
        return {};

    core::Picture cell = whiteCell(size);
    auto out = core::mutableDib(cell);
    if (!out)
        return {};
    // Margins use integer halving, e.g. a 96 x 71 picture in a 96 cell gets left 0 and bottom 12,
    // which leaves 13 rows above it.
    place24(*out, *from, std::max(0, (size - from->width) / 2), std::max(0, (size - from->height) / 2));
    if (shortcut)
        stampBadge(*out);
    return cell;
}

std::optional<CellPair> MakeCells(core::CDibCtrl& dib, const core::Picture& picture, bool shortcut)
{
    CellPair cells;
    cells.large = MakeCell(dib, picture, 96, shortcut);
    if (!cells.large)
        return std::nullopt;
    // The small cell is fitted from the finished large cell, mark included, and with shortcut set
    // it is stamped again at its own size.
    cells.small = MakeCell(dib, cells.large, 48, shortcut);
    if (!cells.small)
        return std::nullopt;
    return cells;
}

namespace {

constexpr int kIconSide = 32;
constexpr int kIconOffset = 8;

} // namespace

CellPair MakeIconCells(const core::Picture& icon)
{
    CellPair cells;
    cells.small = whiteCell(48);
    cells.large = whiteCell(96);
    auto small = core::mutableDib(cells.small);
    auto large = core::mutableDib(cells.large);
    // If either cell cannot be written, the result is an empty pair of null pictures.
    if (!small || !large)
        return {};
    const auto from = core::inspectDib(icon);
    // An icon that is not 24 bits leaves both cells plain white; a larger icon is cut to 32 x 32.
    if (from && from->bitCount == 24) {
        const int w = std::min(from->width, kIconSide);
        const int h = std::min(from->height, kIconSide);
        for (int y = 0; y < h; ++y)
            std::memcpy(small->imageRow(kIconOffset + y) + 3 * kIconOffset, from->imageRow(y), size_t(w) * 3);
    }
    // Large pixel (x, y) copies small pixel (x / 2, y / 2), e.g. large rows 18 and 19 both come
    // from small row 9.
    for (int y = 0; y < 96; ++y) {
        const uint8_t* source = small->imageRow(y / 2);
        uint8_t* target = large->imageRow(y);
        for (int x = 0; x < 96; ++x)
            std::memcpy(target + 3 * x, source + 3 * (x / 2), 3);
    }
    return cells;
}

core::Picture MakeStretchedIconCell(const core::Picture& icon, int size)
{
    core::Picture cell = whiteCell(size);
    auto out = core::mutableDib(cell);
    const auto from = core::inspectDib(icon);
    // Without a 24-bit icon the cell stays white rather than null.
    if (!out || !from || from->bitCount != 24)
        return cell;
    for (int y = 0; y < size; ++y) {
        // Row y takes source row y * height / size in 64 bits; e.g. a 32-pixel icon in a 96 cell
        // gives source row 10 for cell rows 30 to 32.
        const uint8_t* source = from->imageRow(int(int64_t(y) * from->height / size));
        uint8_t* target = out->imageRow(y);
        for (int x = 0; x < size; ++x)
            std::memcpy(target + 3 * x, source + 3 * (int64_t(x) * from->width / size), 3);
    }
    return cell;
}

} // namespace browser
