#pragma once
// The stored composite of a document with transparent parts keeps its transparency in an
// extra channel. Which extra channel that is, and how the rows then come out: as the
// readers people compare with show the document on white. They take an RGB composite's
// colours as laid over white already and take the white out again, so on white its
// colours stay as stored, only never darker than the white that shows through (which
// also makes clear pixels white when a writer stored them in another colour). They take
// a greyscale composite's grey as it is, not over white, so on white it is laid over
// white by its transparency: partly clear greys come out lighter than the stored ones,
// although the format's own writer stores them over white as it does RGB.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace psd {

enum class LayerCount { None, Positive, Negative };

struct TransparencyClues {
    uint32_t mode = 0;
    uint16_t channels = 0;
    LayerCount layers = LayerCount::None;        // the sign of the layer count
    const std::vector<uint32_t>* alphaIds = nullptr; // resource 1053, when present
};

// The index of the channel holding the composite's transparency, or -1 when it has none
// or the document's colour mode is not greyscale or RGB. A negative layer count names
// the first extra channel; otherwise the alpha identifier 0 does; without identifiers,
// and without layers that would say otherwise, a single extra channel is taken for it.
int transparencyChannel(const TransparencyClues& clues);

// How the transparency lies on a row of count pixels of stride bytes each (colours
// first: one grey, or three of RGB).
void putOverWhite(uint8_t* row, const uint8_t* alpha, size_t count, int stride, int colours);

} // namespace psd
