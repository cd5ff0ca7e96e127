// TIFF: the profile is a field of IFD0; the EXIF data is spread over IFD0's camera
// fields and the EXIF and GPS IFDs, whose values may lie anywhere in the file. They are
// gathered into a block of their own, which holds nothing of the file's pictures.
#include "core/metadata/format_metadata.h"

#include "core/metadata/exif_tree.h"
#include "core/metadata/icc_profile.h"
#include "core/metadata/metadata_limits.h"

namespace core::metadata {

namespace {

constexpr uint16_t kTagIccProfile = 34675;

// The fields of IFD0 that belong to EXIF data rather than to the file's pictures.
bool isCameraField(uint16_t tag)
{
    switch (tag) {
    case 0x010E: // ImageDescription
    case 0x010F: // Make
    case 0x0110: // Model
    case 0x0112: // Orientation
    case 0x0131: // Software
    case 0x0132: // DateTime
    case 0x013B: // Artist
    case 0x013C: // HostComputer
    case 0x8298: // Copyright
        return true;
    default:
        return false;
    }
}

std::vector<uint8_t> iccProfileOf(const ByteSource& file, const TiffHeader& header)
{
    const std::optional<Ifd> ifd = readIfd(file, header.order, header.firstIfd);
    if (!ifd)
        return {};
    for (const IfdEntry& entry : ifd->entries) {
        if (entry.tag != kTagIccProfile || (entry.type != kTypeUndefined && entry.type != kTypeByte))
            continue;
        std::optional<std::vector<uint8_t>> profile = readValue(file, entry, kMaxIccProfileBytes);
        return profile && isWholeIccProfile(*profile) ? std::move(*profile) : std::vector<uint8_t>{};
    }
    return {};
}

} // namespace

PictureMetadata readTiffMetadata(const ByteSource& file)
{
    const std::optional<TiffHeader> header = readTiffHeader(file);
    if (!header)
        return {};
    PictureMetadata metadata;
    metadata.iccProfile = iccProfileOf(file, *header);
    const std::optional<ExifTree> tree = readExifTree(file, isCameraField, kMaxExifBytes);
    if (tree && (tree->exif || tree->gps))
        metadata.exif = writeExifTree(*tree, kMaxExifBytes);
    return metadata;
}

} // namespace core::metadata
