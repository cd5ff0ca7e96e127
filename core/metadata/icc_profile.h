#pragma once
// What the metadata readers and the output rule need to know of an ICC profile's header.

#include "core/metadata/picture_metadata.h"

#include <cstdint>
#include <span>

namespace core::metadata {

// True when the bytes are one whole profile: at least a header and a tag count, no
// larger than the profile bound, the header's size field equal to the byte count, the
// "acsp" signature in place and a tag table that fits.
bool isWholeIccProfile(std::span<const uint8_t> profile);

// True when a picture of the colour form may carry the profile: a whole profile of a
// class that describes a device or a colour space (input, display, output, colour space;
// not a device link, abstract or named colour profile) whose data colour space is RGB
// for Rgb and grey for Grey.
bool iccProfileFits(std::span<const uint8_t> profile, MetadataColour colour);

} // namespace core::metadata
