#pragma once
// Thumbnail cells: a picture fitted into a white square of 96 or 48 pixels, 24 bits,
// sharpened, centred, with the shortcut mark in its bottom-left corner when asked; and the
// icon cells of files without a picture.

#include "core/dib_ctrl.h"
#include "core/picture.h"

#include <array>
#include <cstdint>
#include <optional>

namespace browser {

// The shortcut mark, 11 x 11 pixels, rows from the top.
inline constexpr int kBadgeSide = 11;
extern const std::array<const char*, kBadgeSide> BADGE;

inline constexpr int kCellSharpness = 60;

// The picture fitted into size x size and sharpened, on white, centred (an odd margin
// leaves the extra pixel on the right and at the top), optionally marked; null when a step
// fails. The picture stays as it is.
core::Picture MakeCell(core::CDibCtrl& dib, const core::Picture& picture, int size, bool shortcut);

struct CellPair {
    core::Picture large; // 96 x 96
    core::Picture small; // 48 x 48, made from the finished large cell
};
// Both cells of a picture, or nothing.
std::optional<CellPair> MakeCells(core::CDibCtrl& dib, const core::Picture& picture, bool shortcut);

// The cells of a 32 x 32 icon: 48 x 48 white with the icon at (8, 8), and that drawing
// doubled by plain pixel copying. A null icon gives plain white cells.
CellPair MakeIconCells(const core::Picture& icon);
// An icon resource stretched over a whole cell of the given size.
core::Picture MakeStretchedIconCell(const core::Picture& icon, int size);

} // namespace browser
