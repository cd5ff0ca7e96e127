/*
 * Turns a nested description of layers into the flat list of layer records a layered file holds,
 * and builds documents around that list. flatten walks the tree depth first into one output
 * vector: a folder becomes its end marker, its content's records and then its own record, and
 * clipped nodes follow their base's record. Small helpers add channels, masks and flags to the
 * record being built.
 */
#include "psd/psd_layer_stack.h"

namespace psdtest {

namespace {

Plane plane(const Samples& samples, int depth)
{
    Plane out;
    for (uint32_t v : samples) {
        if (depth == 16)
            put16(out, v);
        else
            put8(out, v);
    }
    return out;
}

TestChannel channel(int16_t id, const Samples& samples, int width, int height, Compression compression, int depth,
                    bool large)
{
    return {id, imageData(compression, {plane(samples, depth)}, width, height, depth, large), std::nullopt};
}

Bytes sectionDivider(uint32_t type, const std::string& blend)
{
    Bytes out;
    put32(out, type);
    putText(out, "8BIM");
    putText(out, blend);
    return out;
}

// A record without pixels: a folder or its end marker.
TestLayer dividerRecord(const StackNode& node, uint32_t type)
{
    TestLayer layer;
    layer.bottom = layer.right = 0;
    // Four channels holding only a zero compression word each, matching the empty rectangle.
    for (int16_t id : {-1, 0, 1, 2})
        layer.channels.push_back({id, {0, 0}, std::nullopt});
    // Type 3 is the end marker and type 1 the folder's own record; the marker always gets norm at
    // full opacity and the end name, and only the folder's record carries the node's blend and
    // opacity.
    layer.blendKey = type == 3 ? "norm" : node.blend;
    layer.opacity = type == 3 ? 255 : node.opacity;
    layer.name = type == 3 ? "</Layer group>" : "Group";
    layer.extra = taggedBlock("lsct", sectionDivider(type, layer.blendKey));
    return layer;
}

void putMask(const StackNode& node, int depth, bool large, TestLayer& layer)
{
    if (!node.mask)
        return;
    const StackMask& m = *node.mask;
    // The mask rectangle goes as top, left, bottom, right, then the background, a flags byte of 2
    // when disabled and two padding bytes: 16 + 1 + 1 + 2 = 20 bytes.
    for (int side : {m.rect.top, m.rect.left, m.rect.top + m.rect.height, m.rect.left + m.rect.width})
        put32(layer.mask, uint32_t(side));
    put8(layer.mask, m.background);
    put8(layer.mask, m.disabled ? 2 : 0);
    put16(layer.mask, 0);
    layer.channels.push_back(channel(-2, m.values, m.rect.width, m.rect.height, node.compression, depth, large));
}

void putFlags(const StackNode& node, TestLayer& layer, bool clipped)
{
    layer.flags = node.hidden ? 2 : 0;
    layer.clipping = clipped ? 1 : 0;
    // Fill is only written when it differs from 255, appended after any block already present, so
    // a folder's lsct block stays first.
    if (node.fill != 255)
        layer.extra = join({layer.extra, taggedBlock("iOpa", {node.fill, 0, 0, 0})});
}

// For a folder F holding A, with C clipped to F, the records come out as F's marker, A, F's
// record, C. Children are never marked clipped; only nodes in a clipped list are.
void flatten(const StackNode& node, int depth, bool large, bool clipped, std::vector<TestLayer>& out)
{
    if (node.folder) {
        out.push_back(dividerRecord(node, 3));
        for (const StackNode& child : node.children)
            flatten(child, depth, large, false, out);
        TestLayer folder = dividerRecord(node, 1);
        putMask(node, depth, large, folder);
        putFlags(node, folder, clipped);
        out.push_back(std::move(folder));
    } else {
        TestLayer layer;
        layer.left = node.rect.left;
        layer.top = node.rect.top;
        layer.right = node.rect.left + node.rect.width;
        layer.bottom = node.rect.top + node.rect.height;
        // The transparency channel -1 is only added when alpha samples exist, and goes before the
        // colour channels.
        if (!node.alpha.empty())
            layer.channels.push_back(
                channel(-1, node.alpha, node.rect.width, node.rect.height, node.compression, depth, large));
        for (size_t k = 0; k < node.colour.size(); ++k)
            layer.channels.push_back(
                channel(int16_t(k), node.colour[k], node.rect.width, node.rect.height, node.compression, depth, large));
        layer.blendKey = node.blend;
        layer.opacity = node.opacity;
        putMask(node, depth, large, layer);
        putFlags(node, layer, clipped);
        out.push_back(std::move(layer));
    }
    for (const StackNode& c : node.clipped)
        flatten(c, depth, large, true, out);
}

} // namespace

std::vector<TestLayer> stackLayers(const std::vector<StackNode>& stack, int depth, bool large)
{
    std::vector<TestLayer> out;
    for (const StackNode& node : stack)
        flatten(node, depth, large, false, out);
    return out;
}

StackNode patternLayer(StackRect rect, int colourChannels, int depth, uint32_t seed, bool withAlpha)
{
    const uint32_t top = depth == 16 ? 65535 : 255;
    // The seed is multiplied and offset by one, so seed 0 still starts from state 1; each step is
    // a linear congruential update, and the low 8 bits are dropped.
    uint32_t state = seed * 2654435761u + 1;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    auto samples = [&](bool alpha) {
        Samples s(size_t(rect.width) * size_t(rect.height));
        for (size_t i = 0; i < s.size(); ++i) {
            const uint32_t r = next();
            // the extremes often, and everything between
            s[i] = alpha && i % 5 == 0 ? 0 : i % 7 == 0 ? top : r % (top + 1);
        }
        return s;
    };
    StackNode node;
    node.rect = rect;
    for (int k = 0; k < colourChannels; ++k)
        node.colour.push_back(samples(false));
    if (withAlpha)
        node.alpha = samples(true);
    return node;
}

Bytes versionInfoResource(bool hasRealComposite)
{
    Bytes data;
    put32(data, 1);
    put8(data, hasRealComposite ? 1 : 0);
    putUnicode(data, u"Adobe Photoshop");
    putUnicode(data, u"Adobe Photoshop CC");
    put32(data, 1);
    return resourceBlock(1057, data);
}

Document documentWithoutComposite(int width, int height, int channels, int depth, const std::vector<StackNode>& stack,
                                  bool large)
{
    Document doc;
    doc.version = large ? 2 : 1;
    doc.mode = channels == 3 ? 3 : 1;
    doc.channels = uint16_t(channels);
    doc.width = uint32_t(width);
    doc.height = uint32_t(height);
    doc.depth = uint16_t(depth);
    doc.resources = versionInfoResource(false);
    const Bytes info = layerInfo(stackLayers(stack, depth, large), std::nullopt, large);
    // At depth 16 the layer structure is left empty (four zero bytes) and the layer info, without
    // its first four bytes, goes into an Lr16 block instead.
    if (depth == 16)
        doc.layerSection = layerSection({0, 0, 0, 0}, {}, taggedBlock("Lr16", Bytes(info.begin() + 4, info.end())));
    else
        doc.layerSection = layerSection(info);
    // Every byte is 255, which at depth 16 makes each sample 65535, so the composite is white at
    // either depth.
    const std::vector<Plane> white(size_t(channels), Plane(rowBytes(width, depth) * size_t(height), 255));
    doc.image = imageData(Compression::PackBits, white, width, height, depth, large);
    return doc;
}

} // namespace psdtest
