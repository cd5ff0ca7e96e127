#include "psd/psd_header.h"

#include "psd/psd_reader.h"
#include "psd/psd_status.h"

#include <cstring>

namespace psd {

namespace {

constexpr uint32_t kMaxSide = PSD_MAX_SIDE;
constexpr uint32_t kMaxLargeSide = PSD_MAX_LARGE_SIDE;
constexpr uint16_t kMaxChannels = 56;

uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
uint32_t be32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

bool isKnownMode(uint16_t mode)
{
    // bitmap, greyscale, indexed, RGB, CMYK, multichannel, duotone, Lab
    return mode <= 4 || mode == 7 || mode == 8 || mode == 9;
}

} // namespace

int readHeader(PsdInput& in, PsdHeader& out, HeaderRules rules)
{
    uint8_t h[26];
    if (in.read(h, sizeof h) != sizeof h)
        return kShortRead;
    if (std::memcmp(h, "8BPS", 4) != 0)
        return kNoFileSignature;
    const bool wide = rules == HeaderRules::CompositeOnly;
    const uint16_t version = be16(h + 4);
    if (version != 1 && !(wide && version == 2))
        return kUnknownVersion;
    const uint32_t maxSide = version == 2 ? kMaxLargeSide : kMaxSide;
    const uint32_t height = be32(h + 14);
    const uint32_t width = be32(h + 18);
    const uint16_t channels = be16(h + 12);
    const uint16_t depth = be16(h + 22);
    const uint16_t mode = be16(h + 24);
    if (height < 1 || height > maxSide || width < 1 || width > maxSide)
        return kBadValue;
    if (channels < 1 || channels > kMaxChannels)
        return kBadValue;
    if (depth != 1 && depth != 8 && depth != 16 && !(wide && depth == 32))
        return kBadValue;
    if (!isKnownMode(mode))
        return kBadValue;
    out.channels = channels;
    out.depth = depth;
    out.mode = mode;
    out.width = int32_t(width);
    out.height = int32_t(height);
    out.version = version;
    return 0;
}

} // namespace psd
