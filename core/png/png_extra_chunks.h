#pragma once
// What a PNG file we write carries besides its pixels and resolution: the picture's
// metadata (an iCCP chunk for the profile, an eXIf chunk for the EXIF block) and text
// chunks (tEXt) such as the keys of a freedesktop thumbnail.

#include "core/metadata/picture_metadata.h"

#include <string>
#include <vector>

namespace core {

struct PngText {
    std::string keyword; // 1 to 79 printable Latin-1 characters
    std::string text;    // Latin-1; plain ASCII for keys others read
};

struct PngExtraChunks {
    PictureMetadata metadata;
    std::vector<PngText> texts;
};

} // namespace core
