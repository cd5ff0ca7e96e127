#pragma once
// The layout of a thumbnail sheet, in millimetres turned into device pixels: the header
// line at the top and the cells below it, 45 mm apart across and 50 mm down (an A4 page
// holds 4 x 5). Each cell has the thumbnail's square and the name's line under it.

#include <string>
#include <vector>

namespace browser {

struct DeviceRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const DeviceRect&) const = default;
};

struct SheetCell {
    DeviceRect picture;
    DeviceRect label;
};

struct SheetLayout {
    DeviceRect header;
    std::vector<SheetCell> cells; // in print order, row by row
};

// pageWidthMm, pageHeightMm: the printable area in whole millimetres; scale: device
// pixels per millimetre across. Every coordinate is millimetres x scale, truncated.
SheetLayout layoutSheet(int pageWidthMm, int pageHeightMm, double scale);

// The header text "%s (%d)": the folder and the page number.
std::string sheetHeader(const std::string& folder, int page);


} // namespace browser
