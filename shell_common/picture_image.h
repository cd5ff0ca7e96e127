#pragma once
// A picture record shown on screen: the packed DIB (1, 4, 8, 16 or 24 bits) drawn into
// a QImage of 32-bit RGB.

#include "core/picture.h"

#include <QImage>

namespace shell {

// The picture as an image of the same size, top row first; a null image when the record
// does not hold a well-formed DIB of one of those depths or the image cannot be had.
QImage pictureToImage(const core::Picture& picture);

} // namespace shell
