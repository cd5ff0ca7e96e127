#pragma once
// Everything a PsdContext holds besides its public members.

#include "psd/composition/layer_composer.h"
#include "psd/psd_header.h"
#include "psd/psd_image_data.h"
#include "psd/psd_input.h"
#include "psd/psd_layers.h"
#include "psd/psd_resources.h"

#include <cstdint>
#include <memory>
#include <vector>

struct PsdReaderState {
    psd::PsdInput input;             // only while the open runs
    psd::PsdHeader header;
    std::vector<uint32_t> palette;   // 0xFFRRGGBB
    psd::PsdResources resources;
    psd::PsdLayers layers;
    psd::PsdImageData image;
    // Set when the rows come from the layers rather than from the image data.
    std::unique_ptr<psd::composition::LayerComposer> composer;
};
