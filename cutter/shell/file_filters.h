#pragma once
// File dialog filters written the classic way, "name|*.a;*.b|name|*.c||", turned into
// the "name (*.a *.b)" entries a Qt file dialog lists.

#include <string>
#include <string_view>
#include <vector>

namespace cutter {

// One entry per name/pattern pair; a trailing name without patterns is dropped.
std::vector<std::string> dialogFilters(std::string_view classic);

// The filters of the picture open and save dialogs.
inline constexpr std::string_view kOpenPictureFilter =
    "全ての画像ファイル|*.bmp;*.jpg;*.jpeg;*.tif;*.gif;*.bmz;*.png;*.psd|BMPファイル|*.bmp|"
    "JPGファイル|*.jpg;*.jpeg|TIFファイル|*.tif|GIFファイル|*.gif|PNGファイル|*.png|"
    "PSDファイル|*.psd|全てのファイル|*.*||";
inline constexpr std::string_view kSavePictureFilter =
    "全ての画像ファイル|*.bmp;*.jpg;*.jpeg;*.tif;*.gif;*.bmz;*.png|BMPファイル|*.bmp|"
    "JPGファイル|*.jpg;*.jpeg|TIFファイル|*.tif|GIFファイル|*.gif|PNGファイル|*.png||";
inline constexpr std::string_view kPictureDialogTitle = "画像ﾌｧｲﾙ名指定";

} // namespace cutter
