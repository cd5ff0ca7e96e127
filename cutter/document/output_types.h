#pragma once
// The ten output types a frame can be cut out as: the text of the format combo boxes,
// the pixel form written and the file extension.

#include <array>
#include <string_view>

namespace cutter {

enum class PixelForm { Colour24, Palette8, Bilevel1, Grey8 };

struct OutputType {
    std::string_view text;
    PixelForm form;
    std::string_view extension;
};

inline constexpr int kOutputTypeCount = 10;

inline constexpr std::array<OutputType, kOutputTypeCount> kOutputTypes{{
    {"BMP フルカラー", PixelForm::Colour24, "bmp"},
    {"BMP パレットカラー", PixelForm::Palette8, "bmp"},
    {"BMP 2値ビットマップ", PixelForm::Bilevel1, "bmp"},
    {"JPG フルカラー", PixelForm::Colour24, "jpg"},
    {"JPG グレースケール", PixelForm::Grey8, "jpg"},
    {"TIF フルカラー", PixelForm::Colour24, "tif"},
    {"TIF グレースケール", PixelForm::Grey8, "tif"},
    {"TIF 2値ビットマップ", PixelForm::Bilevel1, "tif"},
    {"GIF パレットカラー", PixelForm::Palette8, "gif"},
    {"PNG フルカラー", PixelForm::Colour24, "png"},
}};

// The type of an index, or null for an index outside 0..9 (indexes come from files).
const OutputType* outputTypeAt(int index);

} // namespace cutter
