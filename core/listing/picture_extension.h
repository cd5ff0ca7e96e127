#pragma once
// Picture types told by a file name's extension, letter case ignored.

#include <string_view>

namespace core {

// Picture type codes by extension.
namespace picture_type {
inline constexpr int kBmp = 0, kJpg = 1, kTif = 2, kGif = 3, kPng = 4, kPsd = 5, kOther = 255;
}

// The text after the last "."; the whole name when it has none.
std::string_view ExtensionOf(std::string_view name);
// True when the text from the last "." on is ".BMP", ".TIF", ".JPG", ".JPEG", ".GIF",
// ".PNG" or ".PSD"; false for a name without ".".
bool HasPictureExtension(std::string_view name);
// The type code of ExtensionOf(name): BMP 0, JPG or JPEG 1, TIF 2, GIF 3, PNG 4, PSD 5,
// anything else 255.
int PictureTypeOf(std::string_view name);

// Folds only ASCII letters: the bytes of multi-byte UTF-8 characters stay as they are,
// whatever the locale.
inline char upperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Byte-wise comparison with ASCII letters folded to upper case.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

} // namespace core
