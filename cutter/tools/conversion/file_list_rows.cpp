/*
 * Builds the rows of the file list and the orders its column headers sort by. FillFileList keeps
 * the listing entries whose extension matches the filter patterns and formats a type, size and
 * date text for each. compareFileEntries returns a three-way result for a sort kind. Rows point
 * into the listing's entries, so the listing must outlive them and stay unchanged.
 */
#include "cutter/tools/conversion/file_list_rows.h"

#include "core/listing/picture_extension.h"
#include "core/listing/reg_comp.h"

#include <cstdio>
#include <ctime>

namespace cutter {
namespace {

constexpr std::string_view kAllPicturesText = "全ての画像";
constexpr std::string_view kAllPicturePatterns = "BMP | JPG | TIF | GIF | PNG | PSD";
// 100-nanosecond units between 1601-01-01 and 1970-01-01.
constexpr uint64_t kUnixEpochAsFileTime = 116444736000000000ull;

// Uses only operator<, so any type with that operator works, and the result is exactly -1, 0 or 1.
template <typename T>
int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareNames(std::string_view a, std::string_view b)
{
    const int c = a.compare(b);  // bytes as unsigned values, the shorter prefix first
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Extensions with letter case ignored; equal when either name has no ".".
int compareExtensions(std::string_view a, std::string_view b)
{
    // Only the part after the last dot counts: "a.tar.gz" compares as "GZ".
    const size_t dotA = a.rfind('.'), dotB = b.rfind('.');
    // A name without an extension compares equal to every name.
    if (dotA == std::string_view::npos || dotB == std::string_view::npos)
        return 0;
    std::string ea(a.substr(dotA + 1)), eb(b.substr(dotB + 1));
    for (char& c : ea)
        c = core::upperAscii(c);
    for (char& c : eb)
        c = core::upperAscii(c);
    return compareNames(ea, eb);
}

} // namespace

std::string filterPatterns(std::string_view filterText)
{
    // Only an exact match of the all-pictures text is replaced; any other text, including empty
    // text, is passed through as patterns.
    return std::string(filterText == kAllPicturesText ? kAllPicturePatterns : filterText);
}

std::string typeTextOf(int type)
{
    static constexpr std::string_view kTexts[] = {"BMP ﾌｧｲﾙ", "JPG ﾌｧｲﾙ", "TIF ﾌｧｲﾙ",
                                                  "GIF ﾌｧｲﾙ", "PNG ﾌｧｲﾙ", "PSD ﾌｧｲﾙ"};
    // Type codes outside 0 to 5 give an empty text.
    if (type < 0 || type >= int(std::size(kTexts)))
        return {};
    return std::string(kTexts[type]);
}

std::string sizeTextOf(uint32_t bytes)
{
    char text[32];
    // Integer division truncates, so 1023 bytes shows 0 KB and 1536 bytes shows 1 KB; the width of
    // 5 pads small values and widens for larger ones.
    std::snprintf(text, sizeof text, "   %5u KB", bytes / 1024);
    return text;
}

std::string dateTextOf(core::FileTime time)
{
    const uint64_t value = time.value();
    // File times before 1970 are clamped to the Unix epoch. Otherwise the 100-nanosecond count is
    // truncated to whole seconds: epoch plus 25,000,000 gives 2 seconds.
    const std::time_t seconds =
        value < kUnixEpochAsFileTime ? 0 : std::time_t((value - kUnixEpochAsFileTime) / 10000000ull);
    std::tm local {};
    // If the local-time conversion fails, the date text is empty.
    if (!::localtime_r(&seconds, &local))
        return {};
    // "%p" by hand: the text must not change with the user's locale.
    char date[32];
    std::strftime(date, sizeof date, "%y/%m/%d", &local);
    // Hour 0 shows as 12 AM, 12 as 12 PM, and 13 as 1 PM.
    const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    char text[64];
    // The marker comes before the hour: "yy/mm/dd AM hh:mm".
    std::snprintf(text, sizeof text, "%s %s %02d:%02d", date, local.tm_hour < 12 ? "AM" : "PM", hour12,
                  local.tm_min);
    return text;
}

std::vector<FileListRow> FillFileList(const core::PictureFileList& listing, std::string_view filterText)
{
    core::CRegComp filter;
    filter.SetPatterns(filterPatterns(filterText));
    std::vector<FileListRow> rows;
    for (const core::PictureFileEntry& entry : listing.entries) {
        // The filter is matched against the extension only, not the whole name.
        if (!filter.MatchAny(core::ExtensionOf(entry.name)))
            continue;
        FileListRow row;
        row.entry = &entry;
        row.type = core::PictureTypeOf(entry.name);
        row.typeText = typeTextOf(row.type);
        row.sizeText = sizeTextOf(entry.size);
        row.dateText = dateTextOf(entry.time);
        rows.push_back(std::move(row));
    }
    return rows;
}

int compareFileEntries(int kind, const core::PictureFileEntry& a, const core::PictureFileEntry& b)
{
    // Kind 12 means column 2 (size) with the result negated.
    const int sign = kind >= kDescending ? -1 : 1;
    // Columns 4 to 9, and negative kinds, fall to default, so they make every pair equal.
    switch (kind % kDescending) {
    case 0: return sign * compareNames(a.name, b.name);
    case 1: return sign * compareExtensions(a.name, b.name);
    case 2: return sign * threeWay(a.size, b.size);
    case 3: return sign * threeWay(a.time.value(), b.time.value());
    default: return 0;
    }
}

} // namespace cutter
