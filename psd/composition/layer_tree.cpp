#include "psd/composition/layer_tree.h"

namespace psd::composition {

namespace {

// A clipped node goes onto the nearest unclipped node below it in its level.
void add(std::vector<LayerNode>& level, LayerNode node)
{
    if (node.layer->clipping && !level.empty())
        level.back().clipped.push_back(std::move(node));
    else
        level.push_back(std::move(node));
}

} // namespace

std::vector<LayerNode> buildLayerTree(const LayerMap& map)
{
    std::vector<std::vector<LayerNode>> levels(1);
    int passedOver = 0; // markers opened beyond the depth limit
    for (const MappedLayer& layer : map.layers) {
        switch (layer.divider) {
        case Divider::FolderEnd:
            if (levels.size() > size_t(kMaxFolderDepth))
                ++passedOver;
            else
                levels.emplace_back();
            break;
        case Divider::Folder: {
            if (passedOver > 0) {
                --passedOver;
                break;
            }
            if (levels.size() < 2)
                break; // no marker below: an empty folder
            LayerNode folder;
            folder.layer = &layer;
            folder.folder = true;
            folder.children = std::move(levels.back());
            levels.pop_back();
            add(levels.back(), std::move(folder));
            break;
        }
        case Divider::None:
            add(levels.back(), LayerNode{&layer, false, {}, {}});
            break;
        }
    }
    // Folders never closed: their content belongs to the level around them.
    while (levels.size() > 1) {
        std::vector<LayerNode> open = std::move(levels.back());
        levels.pop_back();
        for (LayerNode& node : open)
            levels.back().push_back(std::move(node));
    }
    return std::move(levels.front());
}

} // namespace psd::composition
