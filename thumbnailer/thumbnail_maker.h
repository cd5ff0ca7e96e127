#pragma once
// The thumbnail of a picture file for the desktop's file managers: the picture as the
// programs load it (for a Photoshop document, its stored composite through our PSD
// reader; RGB and grey ones stream through composite_thumbnail.h), reduced by area
// averaging to fit a square of the asked size, as a 24-bit picture. Pictures that
// already fit keep their size: a thumbnail never enlarges.

#include "core/picture.h"
#include "psd/psd_reader.h"

#include <functional>
#include <string_view>

namespace thumbnailer {

// Pictures wider or higher than this are refused rather than held whole in memory: the
// largest side a Photoshop document of the ordinary kind may have.
inline constexpr int kLargestSide = PSD_MAX_SIDE;

struct ThumbnailRequest {
    const char* path = nullptr;
    int size = 0;  // the square the thumbnail fits in, in pixels (at least 1)
    // Told why a file gives no thumbnail.
    std::function<void(std::string_view)> report;
};

struct Thumbnail {
    core::Picture picture;  // 24-bit; null when the file gives none
    int sourceWidth = 0;
    int sourceHeight = 0;
};

Thumbnail makeThumbnail(const ThumbnailRequest& request);

} // namespace thumbnailer
