#pragma once
// The view's file-type filters: eight fixed types and the user's own pattern, each with
// its command, its menu text and the extension pattern it shows.

#include <array>
#include <string>
#include <string_view>

namespace browser {

inline constexpr int kCustomFileType = 100;

struct FileTypeFilter {
    int type;
    int command;
    const char* menuText;
    const char* pattern; // null for the custom type: its pattern is the user's
};

// In menu order: 全てのファイル, 全ての画像, BMZ, BMP, JPG, TIF, GIF, PSD, 任意の組み合わせ.
extern const std::array<FileTypeFilter, 9> kFileTypeFilters;

// A stored type outside 0-7 and 100 counts as 0.
int normaliseFileType(int stored);
// The filter of a type (normalised first).
const FileTypeFilter& filterOfType(int type);
// The pattern in force for a type; the custom pattern for type 100.
std::string patternOfType(int type, std::string_view customPattern);

// The text after the last "." of a name; "" when it has none.
std::string_view extensionOf(std::string_view name);

// "表示対象 [%s]   総数 %d".
std::string statusText(std::string_view pattern, int itemCount);

} // namespace browser
