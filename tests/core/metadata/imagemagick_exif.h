#pragma once
// The EXIF fields ImageMagick reads from a block, as an independent reader: the block
// goes into a JPEG as its APP1 segment and identify lists the fields it finds.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace metatest {

bool haveImageMagick();

// "exif:Name" to value, as identify's %[exif:*] lists them; empty when a tool failed.
std::map<std::string, std::string> imageMagickExifFields(const std::vector<uint8_t>& block, const std::string& folder);

} // namespace metatest
