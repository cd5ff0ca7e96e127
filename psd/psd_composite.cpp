#include "psd/psd_composite.h"

#include "psd/composition/layer_map.h"
#include "psd/psd_colour_mode_data.h"
#include "psd/psd_composite_transparency.h"
#include "psd/psd_status.h"

#include <algorithm>
#include <cstring>

namespace psd {

namespace {

constexpr uint16_t kResolutionResource = 1005;
constexpr uint16_t kAlphaIdsResource = 1053;
constexpr uint16_t kVersionInfoResource = 1057;

// The resolution from resource 1005, the alpha identifiers of 1053 and whether 1057
// denies a real composite; any other resource, and anything damaged, is passed over.
// The section always ends at its declared length.
void readResources(PsdInput& in, CompositeFacts& facts, std::vector<uint32_t>& alphaIds, bool& hasAlphaIds)
{
    const uint64_t length = in.u32();
    const uint64_t end = in.consumed() + length;
    while (in.consumed() + 12 <= end) {
        char signature[4] = {};
        in.read(signature, 4);
        if (std::memcmp(signature, "8BIM", 4) != 0)
            break;
        const uint16_t id = in.u16();
        const uint8_t nameLength = in.u8();
        in.skip((nameLength & 1) ? nameLength : nameLength + 1);
        const uint32_t size = in.u32();
        const uint64_t blockStart = in.consumed();
        if (id == kResolutionResource && size >= 16) {
            facts.hres = in.fixed16();
            in.skip(4);
            facts.vres = in.fixed16();
        } else if (id == kVersionInfoResource && size >= 5) {
            in.u32(); // version
            facts.noRealComposite = in.u8() == 0;
        } else if (id == kAlphaIdsResource && !hasAlphaIds) {
            hasAlphaIds = true;
            // as many as the block holds within the section and the file, whatever it claims
            const uint64_t held = std::min<uint64_t>({size, end - in.consumed(), in.remaining()});
            for (uint64_t i = 0; i < held / 4; ++i)
                alphaIds.push_back(in.u32());
        }
        in.moveTo(blockStart + size + (size & 1));
    }
    in.moveTo(end);
}

// The colour channels the picture shows: what the colour mode names, never more than
// the document has.
int colourPlanes(const PsdHeader& header, int32_t& layout)
{
    switch (header.mode) {
    case PSD_MODE_BITMAP:
        layout = PSD_ROWS_1BIT;
        return header.depth == 1 ? 1 : 0;
    case PSD_MODE_GREY:
    case PSD_MODE_INDEXED:
    case PSD_MODE_DUOTONE:
        layout = PSD_ROWS_1CH;
        return header.depth == 1 ? 0 : 1;
    case PSD_MODE_RGB:
    case PSD_MODE_LAB:
        layout = PSD_ROWS_3CH;
        return header.channels >= 3 && header.depth != 1 ? 3 : 0;
    case PSD_MODE_CMYK:
        layout = PSD_ROWS_4CH;
        return header.channels >= 4 && header.depth != 1 ? 4 : 0;
    case PSD_MODE_MULTICHANNEL:
        layout = header.channels >= 3 ? PSD_ROWS_3CH : PSD_ROWS_1CH;
        return header.depth == 1 ? 0 : header.channels >= 3 ? 3 : 1;
    default:
        return 0;
    }
}

} // namespace

int readComposite(PsdReaderState& s, CompositeFacts& facts, int32_t& layout)
{
    PsdInput& in = s.input;
    if (readHeader(in, s.header, HeaderRules::CompositeOnly) != kOk)
        return PSD_ERR_HEADER;
    if (readColourModeData(in, s.palette) != kOk)
        return PSD_ERR_COLOUR_MODE_DATA;
    std::vector<uint32_t> alphaIds;
    bool hasAlphaIds = false;
    readResources(in, facts, alphaIds, hasAlphaIds);
    facts.layerSectionStart = in.consumed();
    uint64_t layersLength = in.u32();
    if (s.header.version == 2) // large documents give this length 8 bytes
        layersLength = layersLength << 32 | in.u32();
    const uint64_t imageData = in.consumed() + std::min(layersLength, in.remaining());
    TransparencyClues clues;
    clues.mode = s.header.mode;
    clues.channels = s.header.channels;
    clues.alphaIds = hasAlphaIds ? &alphaIds : nullptr;
    if (s.header.channels > 1 && layersLength > 0)
        clues.layers = composition::layerCountOf(in, s.header, facts.layerSectionStart);
    in.moveTo(imageData);
    const int planes = colourPlanes(s.header, layout);
    if (planes == 0)
        return PSD_ERR_IMAGE_DATA;
    const int transparency = transparencyChannel(clues);
    return decodeCompositePlanes(in, s.header, planes, transparency, s.image) == kOk ? PSD_OK : PSD_ERR_IMAGE_DATA;
}

} // namespace psd
