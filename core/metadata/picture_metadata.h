#pragma once
// What a picture file holds besides its pixels and resolution that a copy cut or
// converted from it should keep: the colour profile its numbers are meant in, and the
// camera's EXIF data. Read once from the source file, adjusted for each output picture,
// and handed to the writers of the formats that can hold it (JPEG, PNG, TIFF).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace core {

struct PictureMetadata {
    // One whole ICC profile (128-byte header, tag table, tags) exactly as stored.
    std::vector<uint8_t> iccProfile;
    // One TIFF-structured EXIF block: the byte-order mark "II*\0" or "MM\0*", then IFD0
    // and what it points to. Without the "Exif\0\0" prefix JPEG files put before it.
    std::vector<uint8_t> exif;

    bool empty() const { return iccProfile.empty() && exif.empty(); }
};

// The colour form of an output picture, which decides whether a profile still fits it.
enum class MetadataColour {
    Rgb,  // colour and palette pictures
    Grey, // grey levels and two-level pictures
};

// The profile and EXIF block of a JPEG, PNG, TIFF or PSD file, found by the file's
// content, not its name. A part that is missing, damaged or beyond its size bound is
// left empty; other types give an empty result. Never fails otherwise.
PictureMetadata readPictureMetadata(const std::string& path);

// The EXIF block to store with an output picture of width x height: the orientation
// is reset to top-left, the pixel dimensions say width and height, and the thumbnail
// of the source (which no longer shows the output) is left out. Empty when the block
// cannot be read safely.
std::vector<uint8_t> exifForOutput(std::span<const uint8_t> exif, int width, int height);

// What a writer stores with such an output: the profile when its colour space fits
// the output's colour form (an RGB profile on a grey picture, or a CMYK profile, is
// dropped), and the EXIF block adjusted by exifForOutput.
PictureMetadata metadataForOutput(const PictureMetadata& source, int width, int height,
                                  MetadataColour colour);

} // namespace core
