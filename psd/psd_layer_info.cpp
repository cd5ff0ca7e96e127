#include "psd/psd_layer_info.h"

#include "psd/psd_status.h"

#include <cstdlib>

namespace psd {

int readLayerInfo(PsdInput& in, const PsdHeader& header, ChannelScratch& scratch, PsdLayers& layers)
{
    std::vector<LayerRecord>& records = layers.records;
    const int64_t length = in.s32();
    if (length <= 0)
        return kOk;
    const uint64_t rounded = uint64_t(length + (length & 1));
    const uint64_t start = in.consumed();
    // A negative count only says that the composite's first alpha channel holds its transparency.
    const int16_t stored = in.s16();
    layers.negativeCount = stored < 0;
    const int32_t count = std::abs(int32_t(stored));
    if (count < 1)
        return kBadValue;
    records.clear();
    // Records are made as they are read: a count the file cannot hold ends in a record
    // that fails, never in a large list made up front.
    for (int32_t i = 0; i < count; ++i) {
        records.emplace_back();
        if (const int status = readLayerRecord(in, records.back()); status != kOk)
            return status;
    }
    for (const LayerRecord& layer : records)
        if (const int status = readLayerChannels(in, header, scratch, layer); status != kOk)
            return status;
    in.skipToBlockEnd(start, rounded);
    return kOk;
}

} // namespace psd
