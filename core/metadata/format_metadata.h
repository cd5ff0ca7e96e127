#pragma once
// The metadata readers of the single file types, behind readPictureMetadata. Each gives
// what it could read whole and leaves the rest empty.

#include "core/metadata/byte_source.h"
#include "core/metadata/picture_metadata.h"

#include <string>

namespace core::metadata {

// The APP2 "ICC_PROFILE" chunks put together and the first APP1 "Exif" segment, found
// among the segments before the first scan; the picture itself is not decoded.
PictureMetadata readJpegMetadata(const ByteSource& file);

// The iCCP chunk inflated, and the eXIf chunk (or, without one, the hexadecimal "Raw
// profile type exif" text chunk older writers use), wherever they lie among the chunks;
// the image data is passed over. A chunk whose check sum fails is not taken.
PictureMetadata readPngMetadata(const ByteSource& file);

// IFD0's ICC profile field, and an EXIF block built from IFD0's camera fields with the
// EXIF and GPS IFDs it points to (none when it points to neither).
PictureMetadata readTiffMetadata(const ByteSource& file);

// The image resources 1039 (ICC profile) and 1058 (EXIF data).
PictureMetadata readPsdMetadata(const std::string& path);

} // namespace core::metadata
