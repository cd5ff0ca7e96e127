#pragma once
// The ten output types a frame can be cut out as: the text of the format combo boxes,
// the pixel form written, the file format it is written in and the file extension.

#include <array>
#include <string_view>

namespace cutter {

enum class PixelForm { Colour24, Palette8, Bilevel1, Grey8 };

// The file formats the picture writer (cutter/cutout/output_writer.h) writes.
enum class OutputFormat {
    Bmp,      // the record as it stands (any depth)
    Jpg,      // 24-bit colour or 8-bit grey
    Tif,      // compressed: LZW for colour and palettes, CCITT Group 4 for two levels
    TifGrey,  // 8-bit written as grey levels, compressed
    Gif,      // 8-bit (or fewer) palette
    Png,      // 24-bit, no alpha
};

struct OutputType {
    std::string_view text;
    PixelForm form;
    OutputFormat format;
    std::string_view extension;
};

inline constexpr int kOutputTypeCount = 10;

inline constexpr std::array<OutputType, kOutputTypeCount> kOutputTypes{{
    {"BMP フルカラー", PixelForm::Colour24, OutputFormat::Bmp, "bmp"},
    {"BMP パレットカラー", PixelForm::Palette8, OutputFormat::Bmp, "bmp"},
    {"BMP 2値ビットマップ", PixelForm::Bilevel1, OutputFormat::Bmp, "bmp"},
    {"JPG フルカラー", PixelForm::Colour24, OutputFormat::Jpg, "jpg"},
    {"JPG グレースケール", PixelForm::Grey8, OutputFormat::Jpg, "jpg"},
    {"TIF フルカラー", PixelForm::Colour24, OutputFormat::Tif, "tif"},
    {"TIF グレースケール", PixelForm::Grey8, OutputFormat::TifGrey, "tif"},
    {"TIF 2値ビットマップ", PixelForm::Bilevel1, OutputFormat::Tif, "tif"},
    {"GIF パレットカラー", PixelForm::Palette8, OutputFormat::Gif, "gif"},
    {"PNG フルカラー", PixelForm::Colour24, OutputFormat::Png, "png"},
}};

// The type of an index, or null for an index outside 0..9 (indexes come from files).
const OutputType* outputTypeAt(int index);

} // namespace cutter
