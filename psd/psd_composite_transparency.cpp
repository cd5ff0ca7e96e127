/*
 * Picks the channel holding the composite's transparency from the colour mode, the channel count,
 * the sign of the layer count and the alpha identifiers. It then lays a row's colours over white
 * by that channel: a grey is blended toward white, while each RGB colour is only raised to the
 * white that shows through.
 */
#include "psd/psd_composite_transparency.h"

#include "psd/psd_reader.h"

#include <algorithm>

namespace psd {

int transparencyChannel(const TransparencyClues& clues)
{
    const int colours = clues.mode == PSD_MODE_RGB ? 3 : clues.mode == PSD_MODE_GREY ? 1 : 0;
    if (colours == 0 || clues.channels <= colours)
        return -1;
    if (clues.layers == LayerCount::Negative)
        return colours;
    if (clues.alphaIds) {
        const std::vector<uint32_t>& ids = *clues.alphaIds;
        const auto zero = std::find(ids.begin(), ids.end(), 0u);
        if (zero == ids.end() || ids.size() > clues.channels)
            return -1;
        // Identifiers belong to the last channels: with 5 channels and ids {7, 0}, the zero at
        // index 1 gives channel 5 - 2 + 1 = 4.
        const int channel = int(clues.channels - ids.size()) + int(zero - ids.begin());
        return channel >= colours ? channel : -1;
    }
    // No clue at all: a single extra channel is the transparency, as readers take it;
    // among several, any could be a spot colour.
    return clues.layers != LayerCount::Positive && clues.channels == colours + 1 ? colours : -1;
}

void putOverWhite(uint8_t* row, const uint8_t* alpha, size_t count, int stride, int colours)
{
    for (size_t x = 0; x < count; ++x, row += stride) {
        const unsigned a = alpha[x];
        if (colours == 1) {
            // Rounded blend toward white: a = 128 and grey 0 give (0 + 255 * 127 + 127) / 255 =
            // 127.
            row[0] = uint8_t((row[0] * a + 255 * (255 - a) + 127) / 255);
        } else {
            for (int k = 0; k < colours; ++k)
                row[k] = uint8_t(std::max<unsigned>(row[k], 255 - a));
        }
    }
}

} // namespace psd
