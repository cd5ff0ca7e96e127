// The file-type filters and the status text that names the one in force.
#include "browser/view/file_types.h"

namespace browser {

// Fields are type, command, menu text and pattern. Types 0 to 7 come first in order, and the
// custom type is last with a null pattern.
const std::array<FileTypeFilter, 9> kFileTypeFilters = {{
    {0, 32776, "全てのファイル", "*"},
    {1, 32796, "全ての画像", "BMP | JPG | JPEG | TIF | GIF | BMZ | PSD"},
    {2, 32777, "BMZ", "BMZ"},
    {3, 32772, "BMP", "BMP"},
    {4, 32773, "JPG", "JPG | JPEG"},
    {5, 32774, "TIF", "TIF"},
    {6, 32775, "GIF", "GIF"},
    {7, 32805, "PSD", "PSD"},
    {kCustomFileType, 32779, "任意の組み合わせ", nullptr},
}};

// For example 8 or -1 becomes 0, and 100 stays 100.
int normaliseFileType(int stored)
{
    return (stored >= 0 && stored <= 7) || stored == kCustomFileType ? stored : 0;
}

const FileTypeFilter& filterOfType(int type)
{
    const int normal = normaliseFileType(type);
    for (const FileTypeFilter& filter : kFileTypeFilters)
        if (filter.type == normal)
            return filter;
    // Every normalised type has a row, so this return is only a fallback.
    return kFileTypeFilters.front();
}

std::string patternOfType(int type, std::string_view customPattern)
{
    const FileTypeFilter& filter = filterOfType(type);
    // Only the custom type's null pattern falls through to customPattern: type 4 gives "JPG |
    // JPEG" whatever the custom text is.
    return filter.pattern != nullptr ? std::string(filter.pattern) : std::string(customPattern);
}

std::string_view extensionOf(std::string_view name)
{
    // The last dot decides: "a.tar.gz" gives "gz", "name." gives "", and ".bmp" gives "bmp".
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

std::string statusText(std::string_view pattern, int itemCount)
{
    // The spacing is fixed: pattern "BMP" and 12 items give "表示対象 [BMP]   総数 12".
    return "表示対象 [" + std::string(pattern) + "]   総数 " + std::to_string(itemCount);
}

} // namespace browser
