#include "psd/psd_channel_data.h"

#include "psd/psd_packbits.h"
#include "psd/psd_status.h"
#include "psd/psd_zip.h"

#include <algorithm>

namespace psd {

namespace {

constexpr size_t kMinScratch = 4096;

// A PackBits packet of two bytes yields at most 128: a plane more than that many times
// larger than its compressed bytes cannot decode to its size.
constexpr uint64_t kMaxPackBitsRatio = 64;

int checkPackBits(const uint8_t* data, size_t size, const PlaneShape& plane)
{
    if (plane.depth != 8 && plane.depth != 16)
        return kBadValue;
    if (plane.size > uint64_t(size) * kMaxPackBitsRatio + 1)
        return kBadValue;
    const uint64_t tableBytes = plane.rows * 2;
    size_t at = size_t(std::min<uint64_t>(tableBytes, size));
    uint64_t produced = 0;
    // Rows past the table or past the data produce nothing, so the walk ends there.
    for (uint64_t y = 0; y < plane.rows && produced <= plane.size && 2 * y + 2 <= size && at < size; ++y) {
        const size_t entry = size_t(2 * y);
        const size_t count = size_t(data[entry] << 8 | data[entry + 1]);
        at += measurePackBitsRow(data + at, size - at, count, produced);
    }
    return produced == plane.size ? kOk : kBadValue;
}

} // namespace

int ChannelScratch::read(PsdInput& in, uint64_t count)
{
    if (count > in.remaining())
        return kShortRead;
    if (count > m_bytes.size())
        m_bytes.resize(std::max({size_t(count), 2 * m_bytes.size(), kMinScratch}));
    m_size = in.read(m_bytes.data(), size_t(count));
    return m_size == count ? kOk : kShortRead;
}

void ChannelScratch::release()
{
    m_bytes = {};
    m_size = 0;
}

int64_t planeBytes(int64_t width, int64_t height, int depth)
{
    // Sides come from 32-bit differences, so every product here fits in 64 bits only
    // when clamped; anything beyond the largest file is as good as infinite.
    constexpr int64_t kBeyond = int64_t(1) << 40;
    const int64_t w = std::clamp(width, -kBeyond, kBeyond);
    const int64_t h = std::clamp(height, -kBeyond, kBeyond);
    __int128 bytes;
    if (depth == 1)
        bytes = __int128((w + 7) / 8) * h;
    else
        bytes = __int128(w) * h * (depth == 16 ? 2 : 1);
    constexpr int64_t kMax = int64_t(1) << 62;
    return int64_t(std::clamp<__int128>(bytes, -kMax, kMax));
}

int checkChannelData(uint16_t compression, const uint8_t* data, size_t size, const PlaneShape& plane)
{
    switch (compression) {
    case 0: // raw: the plane is copied as far as the bytes go
        return kOk;
    case 1:
        return checkPackBits(data, size, plane);
    case 2:
    case 3: // the prediction changes sample values, never whether they decode
        return checkInflate(data, size, plane.size);
    default:
        return kBadValue;
    }
}

} // namespace psd
