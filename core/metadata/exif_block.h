#pragma once
// The EXIF bytes a file stores, as the TIFF-structured block PictureMetadata holds.

#include <cstdint>
#include <span>
#include <vector>

namespace core::metadata {

// What JPEG files (and some PNG and PSD writers) put before the TIFF structure.
inline constexpr uint8_t kExifPrefix[6] = {'E', 'x', 'i', 'f', 0, 0};

// The bytes without a leading "Exif\0\0", when what remains begins with a TIFF header
// ("II*\0" or "MM\0*") and is no larger than the EXIF bound; otherwise empty.
std::vector<uint8_t> exifBlockFrom(std::span<const uint8_t> stored);

} // namespace core::metadata
