#pragma once
// The picture a layered document shows, composed from its layers when the file holds no
// usable composite: visible layers bottom to top with their blend modes, opacity and fill
// opacity, layer masks, clipping groups and folders (pass-through or isolated, with their
// own opacity and mask), hidden layers and folders left out, on white. Adjustment layers,
// effects and type show as the pixels stored with them: nothing is drawn from their
// settings. Rows are composed a band at a time as they are asked for, each layer's
// channels decoded from the file for that band only, so the picture is never held whole.

#include "psd/composition/band_surface.h"
#include "psd/composition/channel_rows.h"
#include "psd/composition/layer_map.h"
#include "psd/composition/layer_tree.h"
#include "psd/psd_header.h"
#include "psd/psd_input.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace psd::composition {

class LayerComposer {
public:
    // Greyscale and RGB documents of 8 or 16 bits. Null when the layers show nothing of
    // their own (none visible with pixels on the canvas) or the file cannot be read again.
    static std::unique_ptr<LayerComposer> open(const char* path, const PsdHeader& header, uint64_t layerSectionStart);

    ~LayerComposer();

    // 1 for grey, 3 for RGB: the bytes a pixel of nextRow.
    int channels() const { return m_channels; }

    // Writes the next row of the picture, 8 bits a channel, from the top down.
    void nextRow(uint8_t* row);

private:
    struct LayerSource;

    LayerComposer(const PsdHeader& header);
    void composeBand();
    void composeLevel(const std::vector<LayerNode>& nodes, BandSurface& target, int depth);
    void composeNode(const LayerNode& node, BandSurface& target, int depth, bool clippedTo);
    void composeFolder(const LayerNode& node, BandSurface& target, int depth, bool clippedTo);
    void composeClippingGroup(const LayerNode& node, BandSurface& target, int depth, bool clippedTo);
    void paintLayer(const MappedLayer& layer, BandSurface& target, const Blending& blending);
    void blendSurface(const BandSurface& source, const MappedLayer& layer, BandSurface& target, Blending blending);
    bool hasMask(const MappedLayer& layer);
    void maskBand(const MappedLayer& layer, int64_t top, int rows, int64_t from, int64_t to);
    LayerSource& source(const MappedLayer& layer);
    bool withinZipBudget() const;
    BandSurface& scratch(int depth);
    void releaseSourcesAbove(int64_t y);

    PsdInput m_file;
    LayerMap m_map;
    std::vector<LayerNode> m_tree;
    const int m_channels;
    const int m_sampleBytes;
    const bool m_large;
    const int64_t m_width, m_height;
    const int m_bandRows;
    int64_t m_bandTop = 0;    // first row of the band composed
    int m_bandFilled = 0;     // rows of it composed
    int64_t m_nextRow = 0;
    BandSurface m_canvas;
    std::vector<std::unique_ptr<BandSurface>> m_surfaces; // one per nesting depth
    std::vector<std::unique_ptr<LayerSource>> m_sources; // by layer index, while in use
    DecodeScratch m_scratch;
    std::vector<uint8_t> m_channelBytes[4]; // a band of each colour channel and the alpha
    std::vector<uint8_t> m_maskBytes;       // a band of one mask
    std::vector<float> m_row;               // a source row, colours and alpha
    std::vector<float> m_mask;              // mask values of a band, row after row
    float m_fromByte[256];
};

} // namespace psd::composition
