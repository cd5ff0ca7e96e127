#pragma once
// The layers as the document stacks them: folders hold their content, and layers clipped
// to the one below them hang on that base. Built from the map's flat list, in which a
// folder's end marker comes below its content and the folder's own record above it.

#include "psd/composition/layer_map.h"

#include <vector>

namespace psd::composition {

struct LayerNode {
    const MappedLayer* layer = nullptr;  // the layer, or the folder's own record
    bool folder = false;
    std::vector<LayerNode> children;     // a folder's content, bottom first
    std::vector<LayerNode> clipped;      // layers clipped to this one, bottom first
};

// Folders nest at most this deep; markers beyond it are passed over, so their content
// joins the folder around them.
constexpr int kMaxFolderDepth = 32;

// The document's top level, bottom first. A folder end marker without its folder, or a
// folder without its marker, is passed over the same way.
std::vector<LayerNode> buildLayerTree(const LayerMap& map);

} // namespace psd::composition
