#pragma once
// Writing one picture record as a single-directory TIFF file.

#include "core/dib.h"
#include "core/metadata/picture_metadata.h"

namespace orvik {

enum class TiffForm {
    Natural, // 1-bit grey, 4-/8-bit palette, 16-/24-bit as RGB
    Grey,    // an 8-bit picture as 8-bit grey (the luminance of each palette entry)
};

// Compression: CCITT Group 4 for 1-bit, LZW for the rest (with the horizontal predictor
// where samples are 8-bit levels). The metadata goes in as given: the profile as tag 34675,
// the EXIF block as described in tiff_exif.h. 0, or negative with no file left behind.
int writeTiff(const char* path, const core::DibLayout& picture, TiffForm form, bool compress,
              const core::PictureMetadata& metadata = {});

} // namespace orvik
