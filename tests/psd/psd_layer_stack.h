#pragma once
// Layered test documents described as the document shows its layers (folders hold their
// content, clipped layers hang on their base) and written as the file's flat list of
// layer records: a folder as its end marker, its content, then the folder's own record.

#include "psd/psd_layer_writer.h"

#include <optional>
#include <string>
#include <vector>

namespace psdtest {

// Samples at the document's depth: 0 to 255, or 0 to 65535.
using Samples = std::vector<uint32_t>;

struct StackRect {
    int left = 0, top = 0, width = 0, height = 0;
};

struct StackMask {
    StackRect rect;
    Samples values;            // width x height
    uint8_t background = 255;  // outside the rectangle
    bool disabled = false;
};

struct StackNode {
    bool folder = false;
    std::string blend = "norm";
    uint8_t opacity = 255;
    uint8_t fill = 255;        // written as "iOpa" when not 255
    bool hidden = false;
    StackRect rect;            // a layer's pixels
    std::vector<Samples> colour; // one per colour channel
    Samples alpha;             // none: no transparency channel
    std::optional<StackMask> mask;
    Compression compression = Compression::Raw;
    std::vector<StackNode> children; // a folder's content, bottom first
    std::vector<StackNode> clipped;  // clipped to this node, bottom first
};

// The layer records of a stack (bottom first) at a depth of 8 or 16, for an ordinary or
// a large document.
std::vector<TestLayer> stackLayers(const std::vector<StackNode>& stack, int depth, bool large = false);

// A layer of w x h at (left, top) with colour channels and alpha filled from a seed:
// every value from 0 to the largest appears, alpha includes fully clear and opaque.
StackNode patternLayer(StackRect rect, int colourChannels, int depth, uint32_t seed, bool withAlpha = true);

// Resource 1057: version information saying whether the file holds a real composite.
Bytes versionInfoResource(bool hasRealComposite);

// A greyscale (1 channel) or RGB (3) document as saved without a composite: the version
// information says so and the image data is a white page. 16-bit layers go into their
// own block after an empty layer structure, as they are written. large makes it a large
// document (version 2), of 8 bits.
Document documentWithoutComposite(int width, int height, int channels, int depth, const std::vector<StackNode>& stack,
                                  bool large = false);

} // namespace psdtest
