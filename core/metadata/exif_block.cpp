/*
 * Drops an optional "Exif\0\0" prefix, then copies the rest only when it starts with either TIFF
 * header and fits kMaxExifBytes.
 */
#include "core/metadata/exif_block.h"

#include "core/metadata/metadata_limits.h"

#include <algorithm>
#include <cstring>

namespace core::metadata {

std::vector<uint8_t> exifBlockFrom(std::span<const uint8_t> stored)
{
    if (stored.size() >= sizeof kExifPrefix && std::equal(std::begin(kExifPrefix), std::end(kExifPrefix), stored.begin()))
        stored = stored.subspan(sizeof kExifPrefix);
    // Eight bytes hold the TIFF header: the byte order, the magic number and the first IFD offset.
    const bool tiff = stored.size() >= 8
                      && (std::memcmp(stored.data(), "II*\0", 4) == 0 || std::memcmp(stored.data(), "MM\0*", 4) == 0);
    if (!tiff || stored.size() > kMaxExifBytes)
        return {};
    return {stored.begin(), stored.end()};
}

} // namespace core::metadata
