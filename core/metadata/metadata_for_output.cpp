/*
 * Builds a writer's metadata from the source: the profile is copied only when it fits the colour
 * form, and EXIF passes through exifForOutput.
 */
#include "core/metadata/picture_metadata.h"

#include "core/metadata/icc_profile.h"

namespace core {

PictureMetadata metadataForOutput(const PictureMetadata& source, int width, int height, MetadataColour colour)
{
    PictureMetadata output;
    if (metadata::iccProfileFits(source.iccProfile, colour))
        output.iccProfile = source.iccProfile;
    if (!source.exif.empty())
        output.exif = exifForOutput(source.exif, width, height);
    return output;
}

} // namespace core
