#pragma once
// The rows of the conversion tool's file list: the folder's picture files that pass the
// file-type filter, with the texts of their columns, and the orders the column headers
// sort by.

#include "core/listing/picture_file_list.h"

#include <string>
#include <string_view>
#include <vector>

namespace cutter {

struct FileListRow {
    const core::PictureFileEntry* entry = nullptr;  // in the cached listing
    int type = 0;           // picture type code, also the icon
    std::string typeText;   // "JPG ﾌｧｲﾙ", ...
    std::string sizeText;   // "   %5d KB"
    std::string dateText;   // "%y/%m/%d %p %I:%M", local time
};

// The filter "全ての画像" stands for "BMP | JPG | TIF | GIF | PNG | PSD"; any other text is
// taken as extension patterns ("JP?", "*", "BMP|PNG").
std::string filterPatterns(std::string_view filterText);

// The listed files whose extension passes the filter, in the listing's order.
std::vector<FileListRow> FillFileList(const core::PictureFileList& listing, std::string_view filterText);

std::string typeTextOf(int type);
std::string sizeTextOf(uint32_t bytes);
std::string dateTextOf(core::FileTime time);

// Sort kinds of the column headers: column (0 name, 1 extension, 2 size, 3 time), plus 10
// when descending.
inline constexpr int kDescending = 10;
// Negative, 0 or positive as entry a comes before, with or after b under the kind.
int compareFileEntries(int kind, const core::PictureFileEntry& a, const core::PictureFileEntry& b);

} // namespace cutter
