#pragma once
// Which dropped files the batch list takes.

#include <string_view>

namespace cutter {

// True when the text after the file name's last "." is "jpg", "tif", "bmp" or "psd",
// letter case ignored. A name without "." is refused.
bool IsBatchPicture(std::string_view path);

} // namespace cutter
