// JPEG: the segments before the first scan hold the profile, cut into APP2 chunks of
// at most 65519 bytes, and the EXIF block in one APP1 segment.
#include "core/metadata/format_metadata.h"

#include "core/metadata/exif_block.h"
#include "core/metadata/icc_profile.h"
#include "core/metadata/metadata_limits.h"

#include <array>
#include <cstring>
#include <optional>

namespace core::metadata {

namespace {

constexpr uint8_t kApp1 = 0xE1, kApp2 = 0xE2, kStartOfScan = 0xDA, kEndOfImage = 0xD9;
// Real files carry a few dozen segments before the scan (at most 255 profile chunks
// among them) and one or two fill bytes before a marker; more is a damaged file.
constexpr int kMaxSegments = 4096;
constexpr int kMaxFillBytes = 64;
constexpr char kIccMark[12] = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};

bool isStandalone(uint8_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

// The profile's chunks, numbered 1 to count; any contradiction spoils the whole profile.
class IccChunks {
public:
    void add(uint8_t sequence, uint8_t count, std::vector<uint8_t> data)
    {
        if (m_broken)
            return;
        if (m_chunks.empty() && count > 0)
            m_chunks.resize(count);
        if (count == 0 || count != m_chunks.size() || sequence == 0 || sequence > count
            || m_chunks[sequence - 1] || data.size() > kMaxIccProfileBytes - m_bytes) {
            m_broken = true;
            return;
        }
        m_bytes += data.size();
        m_chunks[sequence - 1] = std::move(data);
    }

    std::vector<uint8_t> profile() const
    {
        if (m_broken || m_chunks.empty())
            return {};
        std::vector<uint8_t> whole;
        whole.reserve(m_bytes);
        for (const std::optional<std::vector<uint8_t>>& chunk : m_chunks) {
            if (!chunk)
                return {};
            whole.insert(whole.end(), chunk->begin(), chunk->end());
        }
        return isWholeIccProfile(whole) ? whole : std::vector<uint8_t>{};
    }

private:
    std::vector<std::optional<std::vector<uint8_t>>> m_chunks;
    size_t m_bytes = 0;
    bool m_broken = false;
};

std::vector<uint8_t> readBytes(const ByteSource& file, uint64_t offset, size_t size)
{
    std::vector<uint8_t> bytes(size);
    if (!file.read(offset, bytes))
        bytes.clear();
    return bytes;
}

// The marker code at pos (after its fill bytes), with pos moved past it; 0 when there
// is none.
uint8_t nextMarker(const ByteSource& file, uint64_t& pos)
{
    std::array<uint8_t, 1> byte{};
    if (!file.read(pos, byte) || byte[0] != 0xFF)
        return 0;
    for (int fill = 0; fill < kMaxFillBytes; ++fill) {
        ++pos;
        if (!file.read(pos, byte))
            return 0;
        if (byte[0] != 0xFF) {
            ++pos;
            return byte[0];
        }
    }
    return 0;
}

} // namespace

PictureMetadata readJpegMetadata(const ByteSource& file)
{
    std::array<uint8_t, 2> start{};
    if (!file.read(0, start) || start[0] != 0xFF || start[1] != 0xD8)
        return {};
    IccChunks chunks;
    PictureMetadata metadata;
    bool exifSeen = false;
    uint64_t pos = 2;
    for (int segment = 0; segment < kMaxSegments; ++segment) {
        const uint8_t marker = nextMarker(file, pos);
        if (marker == 0 || marker == kStartOfScan || marker == kEndOfImage)
            break;
        if (isStandalone(marker))
            continue;
        std::array<uint8_t, 2> lengthBytes{};
        if (!file.read(pos, lengthBytes))
            break;
        const uint16_t length = uint16_t(lengthBytes[0] << 8 | lengthBytes[1]);
        if (length < 2 || !file.holds(pos, length))
            break;
        const uint64_t payload = pos + 2;
        const size_t payloadSize = length - 2u;
        std::array<uint8_t, sizeof kIccMark + 2> head{};
        if (marker == kApp2 && payloadSize >= head.size() && file.read(payload, head)
            && std::memcmp(head.data(), kIccMark, sizeof kIccMark) == 0) {
            chunks.add(head[12], head[13], readBytes(file, payload + head.size(), payloadSize - head.size()));
        } else if (marker == kApp1 && !exifSeen && payloadSize >= sizeof kExifPrefix
                   && file.read(payload, std::span(head).first(sizeof kExifPrefix))
                   && std::memcmp(head.data(), kExifPrefix, sizeof kExifPrefix) == 0) {
            exifSeen = true;
            metadata.exif = exifBlockFrom(readBytes(file, payload, payloadSize));
        }
        pos += length;
    }
    metadata.iccProfile = chunks.profile();
    return metadata;
}

} // namespace core::metadata
