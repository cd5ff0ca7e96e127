#pragma once
// Metadata for tests of the writers and of the programs that carry it: a real RGB
// profile from the system's colour folder, a hand-built EXIF block, and readers that
// take the metadata back out of JPEG, PNG and TIFF files with the codec libraries.

#include "core/metadata/picture_metadata.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testpic {

// An Adobe RGB (1998) compatible profile installed with Ghostscript; empty when the
// system has none (tests skip then).
std::vector<uint8_t> adobeRgbProfile();
// A grey profile from the same folder; empty when absent.
std::vector<uint8_t> greyProfile();

// The values the sample EXIF block holds.
namespace sample_exif {
inline constexpr const char* kMake = "TrimoraTestCam";
inline constexpr const char* kModel = "Model 7";
inline constexpr const char* kDateTimeOriginal = "2024:05:06 07:08:09";
inline constexpr uint32_t kExposureNumerator = 1;
inline constexpr uint32_t kExposureDenominator = 250;
inline constexpr const char* kInteroperabilityIndex = "R98";
inline constexpr const char* kLatitudeRef = "N";
} // namespace sample_exif

// A TIFF-structured EXIF block as cameras write it: IFD0 (Make, Model, Orientation,
// pointers), an EXIF directory (exposure time, date, pixel dimensions, a user comment,
// an Interoperability directory) and a GPS directory, in either byte order.
std::vector<uint8_t> sampleExifBlock(bool bigEndian, uint16_t orientation = 1, uint32_t width = 0,
                                     uint32_t height = 0);

// A SHORT or LONG value of IFD0 or the EXIF directory of a block (Orientation 274,
// PixelXDimension 40962, PixelYDimension 40963); -1 when the block has none.
int64_t exifNumber(const std::vector<uint8_t>& block, uint16_t tag);

// What the codec libraries find in a file: the profile (APP2 / iCCP / tag 34675) and
// the EXIF block (APP1 without its prefix / eXIf). TIFF files have no block; see
// tiffExifValues.
core::PictureMetadata jpegMetadata(const std::string& path);
core::PictureMetadata pngMetadata(const std::string& path);
std::vector<uint8_t> tiffProfile(const std::string& path);
// The tEXt, zTXt and iTXt chunks of a PNG file as keyword and text.
std::vector<std::pair<std::string, std::string>> pngTexts(const std::string& path);

// What libtiff reads from the EXIF and GPS directories of a TIFF file, as "name=value"
// lines in a fixed order; empty when the file has no EXIF directory.
std::string tiffExifValues(const std::string& path);

bool imageMagickInstalled();
// `identify -verbose` on the file, or an empty text when ImageMagick is not installed.
std::string identifyVerbose(const std::string& path);

} // namespace testpic
