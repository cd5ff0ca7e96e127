#pragma once
// A picture record shown on screen: the packed DIB (1, 4, 8, 16 or 24 bits) drawn into
// a QImage of 32-bit RGB, and an image drawn by Qt (an icon) turned into a record.

#include "core/picture.h"

#include <QImage>

namespace shell {

// The picture as an image of the same size, top row first; a null image when the record
// does not hold a well-formed DIB of one of those depths or the image cannot be had.
QImage pictureToImage(const core::Picture& picture);

// The image as a 24-bit picture record (alpha blended over white); null when the image
// is null or memory cannot be had.
core::Picture imageToPicture(const QImage& image);

} // namespace shell
