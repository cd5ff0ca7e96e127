#pragma once
// Readers of single image resource blocks. Each starts at the block's data and returns
// 0, -3 for a value it does not accept or -4 for a count or size the file cannot back;
// the section reader moves on to the block's end afterwards.

#include "psd/psd_input.h"
#include "psd/psd_resource_block.h"
#include "psd/psd_resources.h"

#include <cstdint>

namespace psd {

// Resources of fixed layout: resolution, display info, caption, border, print flags,
// target layer, rights, angle and altitude, effects visibility, indexed colour count,
// transparency index, print scale, pixel aspect ratio, print flags information.
int readFixedResource(PsdInput& in, const ResourceBlock& block, PsdResources& out);

// 1006, 1045 and 1053: names and identifiers of the alpha channels.
int readAlphaResource(PsdInput& in, const ResourceBlock& block, uint16_t channels, PsdResources& out);

// Resources kept as lists or copies: group ids, grid and guides, thumbnail, colour
// samplers, URL list, version info, EXIF and XMP.
int readListResource(PsdInput& in, const ResourceBlock& block, PsdResources& out);

// 1050
int readSlices(PsdInput& in, PsdResources& out);

// 2000 to 2998
int readPath(PsdInput& in, const ResourceBlock& block, PsdResources& out);

// A Unicode string (32-bit count, UTF-16BE units), kept; -4 when the file cannot back it.
int readUnicode(PsdInput& in, Utf16& out);

} // namespace psd
