#pragma once
// The value readers that fill and effect readers share. Each reads one nested value and
// stops silently at the first part it does not accept, leaving the stream there.

#include "psd/psd_descriptor.h"

#include <cstdint>

namespace psd {

// An item's key and type.
struct DescriptorItem {
    DescriptorName key;
    uint32_t type = 0;
};
DescriptorItem readItem(PsdInput& in);
inline bool isItem(const DescriptorItem& item, uint32_t key, uint32_t type) { return item.key.is(key) && item.type == type; }

// A descriptor double as an integer, truncated (values beyond 32 bits saturate).
int32_t truncated(double value);
// A percentage of opacity as a byte.
uint8_t opacityByte(double percent);

// "RGBC" with red, green and blue doubles: 0xFFRRGGBB, or -3 when it stops.
int32_t readColour(PsdInput& in);
void readContour(PsdInput& in);
void readGradient(PsdInput& in);
void readPatternReference(PsdInput& in);
void readPoint(PsdInput& in);

// The value of an "enum" item of type "BlnM": the layer blend mode code, -3 for others.
int32_t blendModeCode(const DescriptorName& value);
// Values of type "BETE" or "bvlT" (a string value gives 0 and is left unread).
int32_t techniqueCode(const DescriptorName& value);
// Values of type "GrdT" (a string value gives -3 and is left unread).
int32_t gradientTypeCode(const DescriptorName& value);

} // namespace psd
