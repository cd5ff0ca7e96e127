#pragma once
// Where a document's layers are and how they are blended, read for composing them when
// the file holds no usable composite. Unlike the checking walk of the open, this reading
// accepts every key it does not know and records each channel's place in the file rather
// than decoding it; large documents and the 16-bit layer block are read too. A record
// that does not parse ends the map there with the layers read so far.

#include "psd/psd_composite_transparency.h"
#include "psd/psd_header.h"
#include "psd/psd_input.h"
#include "psd/psd_layers.h"

#include <cstdint>
#include <vector>

namespace psd::composition {

// One channel's data in the file: its compression field at offset, length bytes with it.
struct ChannelSpan {
    int16_t id = 0;
    uint64_t offset = 0;
    uint64_t length = 0;
};

// A layer mask: its own rectangle, the value outside it, and whether it is switched off.
struct MaskPlane {
    LayerRect rect;
    uint8_t background = 255;
    bool disabled = true;
};

// The section divider kinds: a folder (open or closed) and the marker below its content.
enum class Divider { None, Folder, FolderEnd };

struct MappedLayer {
    LayerRect bounds;
    std::vector<ChannelSpan> channels;
    uint32_t blendKey = 0;
    uint8_t opacity = 255;
    uint8_t fillOpacity = 255;
    bool clipping = false;
    bool visible = true;
    bool adjustment = false;     // an adjustment layer: it paints nothing of its own
    Divider divider = Divider::None;
    MaskPlane userMask;          // channel -2
    MaskPlane realMask;          // channel -3, with a vector mask beside it

    const ChannelSpan* channel(int16_t id) const;
};

struct LayerMap {
    std::vector<MappedLayer> layers;  // file order: the bottom layer first
    bool negativeCount = false;       // the composite's first alpha channel is its transparency
};

// Reads the layer and mask section that starts at sectionStart (at its length field).
// False when it holds no layer records.
bool readLayerMap(PsdInput& in, const PsdHeader& header, uint64_t sectionStart, LayerMap& out);

// The layer count's sign alone, from the section's start: what the composite's
// transparency depends on, for readings that pass over the layers.
LayerCount layerCountOf(PsdInput& in, const PsdHeader& header, uint64_t sectionStart);

} // namespace psd::composition
