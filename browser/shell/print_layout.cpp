// Thumbnail sheet layout.
#include "browser/shell/print_layout.h"

namespace browser {
namespace {

// Each product is truncated toward zero: with scale 11.8, the millimetre edge 49 becomes
// int(578.2) = 578.
DeviceRect scaled(double scale, int left, int top, int right, int bottom)
{
    return {int(left * scale), int(top * scale), int(right * scale), int(bottom * scale)};
}

} // namespace

SheetLayout layoutSheet(int pageWidthMm, int pageHeightMm, double scale)
{
    SheetLayout sheet;
    sheet.header = scaled(scale, 10, 10, 160, 15);
    // A row is kept only while its 50 mm band ends before the page height: with heightMm 277 the
    // tops are 15, 65, 115, 165 and 215, and 265 + 50 = 315 ends the loop at five rows.
    for (int top = 15; top + 50 < pageHeightMm; top += 50) {
        // Right edges start at 49 and step 45: with widthMm 200 they are 49, 94, 139 and 184, and
        // 229 + 6 is past 200, so four columns.
        for (int right = 49; right + 6 < pageWidthMm; right += 45) {
            SheetCell cell;
            // The picture is a 33 mm square ending at the cell's right edge, 6 mm below the row
            // top; the label takes the 10 mm from top + 40 to top + 50.
            cell.picture = scaled(scale, right - 33, top + 6, right, top + 39);
            cell.label = scaled(scale, right - 33, top + 40, right, top + 50);
            sheet.cells.push_back(cell);
        }
    }
    return sheet;
}

std::string sheetHeader(const std::string& folder, int page)
{
    return folder + " (" + std::to_string(page) + ")";
}


} // namespace browser
