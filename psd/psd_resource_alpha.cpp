// Resources 1006 (Pascal names), 1045 (Unicode names) and 1053 (identifiers) of the
// alpha channels. The first of them in the file sets the alpha-channel count; the later
// ones fill the records already made, in order, as far as both go.
#include "psd/psd_resource_readers.h"

#include "psd/psd_status.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace psd {

namespace {

uint32_t be32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Sets the count once. A count above the channel count can never describe the file's
// channels (the row layout refuses it later), so records are made only for as many
// alpha channels as the file has channels.
void settleCount(uint64_t count, uint16_t channels, PsdResources& out)
{
    if (out.alphaCount >= 0)
        return;
    const uint64_t clamped = std::min<uint64_t>(count, INT32_MAX);
    out.alphaCount = int32_t(clamped);
    out.colourCount = int32_t(channels) - out.alphaCount;
    out.alpha.resize(size_t(std::min<uint64_t>(clamped, channels)));
}

void readPascalNames(const std::vector<uint8_t>& data, uint16_t channels, PsdResources& out)
{
    const size_t size = data.size();
    uint64_t count = 0;
    for (size_t pos = 0; pos + 1 < size; pos += 1 + size_t(data[pos]))
        ++count;
    settleCount(count, channels, out);
    size_t pos = 0;
    for (AlphaChannelInfo& record : out.alpha) {
        if (pos + 1 >= size)
            break;
        const size_t length = std::min<size_t>(data[pos], size - pos - 1);
        std::memcpy(record.name, &data[pos + 1], length);
        pos += 1 + size_t(data[pos]);
    }
}

void readUnicodeNames(const std::vector<uint8_t>& data, uint16_t channels, PsdResources& out)
{
    const uint64_t size = data.size();
    uint64_t count = 0;
    for (uint64_t pos = 0; pos < size;) {
        ++count;
        pos += pos + 4 <= size ? 4 + 2 * uint64_t(be32(&data[pos])) : 4;
    }
    settleCount(count, channels, out);
    uint64_t pos = 0;
    for (AlphaChannelInfo& record : out.alpha) {
        if (pos + 4 > size)
            break;
        const uint32_t length = be32(&data[pos]);
        pos += 4;
        const uint64_t units = std::min<uint64_t>(length, (size - pos) / 2);
        record.unicodeLength = length;
        record.unicodeName.resize(size_t(units));
        for (uint64_t i = 0; i < units; ++i)
            record.unicodeName[i] = uint16_t(data[pos + 2 * i] << 8 | data[pos + 2 * i + 1]);
        pos += 2 * uint64_t(length);
    }
}

void readIdentifiers(const std::vector<uint8_t>& data, uint16_t channels, PsdResources& out)
{
    const size_t count = data.size() / 4;
    settleCount(count, channels, out);
    out.hasAlphaIds = true;
    out.alphaIds.clear();
    for (size_t i = 0; i < count; ++i)
        out.alphaIds.push_back(be32(&data[4 * i]));
    for (size_t i = 0; i < std::min(count, out.alpha.size()); ++i)
        out.alpha[i].channelId = out.alphaIds[i];
}

} // namespace

int readAlphaResource(PsdInput& in, const ResourceBlock& block, uint16_t channels, PsdResources& out)
{
    if (!in.backs(block.padded, 1))
        return kNoMemory;
    std::vector<uint8_t> data(size_t(block.padded));
    data.resize(in.read(data.data(), data.size()));
    if (block.id == 1006)
        readPascalNames(data, channels, out);
    else if (block.id == 1045)
        readUnicodeNames(data, channels, out);
    else
        readIdentifiers(data, channels, out);
    out.hasAlphaInfo = true;
    return 0;
}

} // namespace psd
