// PSD: the document's image resources, walked by the PSD reader.
#include "core/metadata/format_metadata.h"

#include "core/metadata/exif_block.h"
#include "core/metadata/icc_profile.h"
#include "core/metadata/metadata_limits.h"
#include "psd/psd_metadata.h"

namespace core::metadata {

PictureMetadata readPsdMetadata(const std::string& path)
{
    psd::DocumentMetadata stored;
    // A damaged block ends the walk; what the blocks before it held is still taken.
    psd::readDocumentMetadata(path.c_str(), kMaxIccProfileBytes, kMaxExifBytes + sizeof kExifPrefix, stored);
    PictureMetadata metadata;
    if (isWholeIccProfile(stored.iccProfile))
        metadata.iccProfile = std::move(stored.iccProfile);
    metadata.exif = exifBlockFrom(stored.exif);
    return metadata;
}

} // namespace core::metadata
