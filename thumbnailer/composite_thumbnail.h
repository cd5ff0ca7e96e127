#pragma once
// The quick way to the thumbnail of the common Photoshop document: its stored composite,
// RGB or grey, read row by row with the PSD reader's composite-only opening (the layers
// are passed over, not decoded) and averaged into the thumbnail as the rows stream by, so
// the whole picture is never held. Documents of other colour modes, and files that are
// no such document, are left to the picture loader.

#include "thumbnailer/thumbnail_maker.h"

#include <optional>

namespace thumbnailer {

// The thumbnail, or nothing when this way does not apply or the document cannot be read
// (the picture loader then tries, and tells why it fails).
std::optional<Thumbnail> compositeThumbnail(const char* path, int size);

// The thumbnail's sides for a picture of width x height fitted into size x size: the
// picture's own when it fits, never below 1.
struct Sides {
    int width = 0;
    int height = 0;
};
Sides fittedSides(int width, int height, int size);

} // namespace thumbnailer
