/*
 * Decodes the classic TIFF layout over a ByteSource. readTiffHeader finds the byte order and the
 * first IFD's offset. readIfd uses that order to turn each 12-byte entry into its tag, type,
 * count, value size and value location. readValue copies one value only after its type, size and
 * bounds pass.
 */
#include "core/metadata/tiff_ifd.h"

#include <array>

namespace core::metadata {

namespace {

// Tag (2 bytes), type (2), count (4) and a 4-byte field holding the value or its offset.
constexpr uint32_t kEntrySize = 12;

} // namespace

uint16_t loadU16(ByteOrder order, const uint8_t* b)
{
    // Bytes 2A 00 give 42 in little-endian order and 0x2A00 in big-endian order.
    return order == ByteOrder::Little ? uint16_t(b[0] | b[1] << 8) : uint16_t(b[0] << 8 | b[1]);
}

uint32_t loadU32(ByteOrder order, const uint8_t* b)
{
    if (order == ByteOrder::Little)
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}

void storeU16(ByteOrder order, uint16_t value, uint8_t* b)
{
    const uint8_t low = uint8_t(value), high = uint8_t(value >> 8);
    b[0] = order == ByteOrder::Little ? low : high;
    b[1] = order == ByteOrder::Little ? high : low;
}

void storeU32(ByteOrder order, uint32_t value, uint8_t* b)
{
    for (int i = 0; i < 4; ++i) {
        const int shift = order == ByteOrder::Little ? 8 * i : 8 * (3 - i);
        b[i] = uint8_t(value >> shift);
    }
}

uint32_t typeSize(uint16_t type)
{
    switch (type) {
    case kTypeByte: case kTypeAscii: case kTypeSByte: case kTypeUndefined:
        return 1;
    case kTypeShort: case kTypeSShort:
        return 2;
    case kTypeLong: case kTypeSLong: case kTypeFloat: case kTypeIfd:
        return 4;
    case kTypeRational: case kTypeSRational: case kTypeDouble:
        return 8;
    default:
        return 0;
    }
}

std::optional<TiffHeader> readTiffHeader(const ByteSource& source)
{
    std::array<uint8_t, 8> head{};
    if (!source.read(0, head))
        return std::nullopt;
    TiffHeader header;
    if (head[0] == 'I' && head[1] == 'I')
        header.order = ByteOrder::Little;
    else if (head[0] == 'M' && head[1] == 'M')
        header.order = ByteOrder::Big;
    else
        return std::nullopt;
    // Bytes 2 and 3 must read 42 in the chosen order, or the source is not taken as TIFF.
    if (loadU16(header.order, &head[2]) != 42)
        return std::nullopt;
    header.firstIfd = loadU32(header.order, &head[4]);
    return header;
}

std::optional<Ifd> readIfd(const ByteSource& source, ByteOrder order, uint32_t offset)
{
    std::array<uint8_t, kEntrySize> bytes{};
    if (!source.read(offset, std::span(bytes).first(2)))
        return std::nullopt;
    const uint16_t count = loadU16(order, bytes.data());
    const uint64_t entriesStart = uint64_t(offset) + 2;
    // All entries are checked to lie in the source before any is read or memory is reserved for
    // them.
    if (!source.holds(entriesStart, uint64_t(count) * kEntrySize))
        return std::nullopt;

    Ifd ifd;
    ifd.entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t at = entriesStart + uint64_t(i) * kEntrySize;
        if (!source.read(at, bytes))
            return std::nullopt;
        IfdEntry entry;
        entry.tag = loadU16(order, &bytes[0]);
        entry.type = loadU16(order, &bytes[2]);
        entry.count = loadU32(order, &bytes[4]);
        entry.valueSize = uint64_t(entry.count) * typeSize(entry.type);
        // A SHORT count of 2 needs 4 bytes and lies in the field at at + 8; a count of 3 needs 6
        // and lies at the offset the field holds.
        entry.valueOffset = entry.valueSize <= 4 ? at + 8 : loadU32(order, &bytes[8]);
        ifd.entries.push_back(entry);
    }
    std::array<uint8_t, 4> next{};
    // An IFD whose next-offset is cut off is still returned, with next left at 0.
    if (source.read(entriesStart + uint64_t(count) * kEntrySize, next))
        ifd.next = loadU32(order, next.data());
    return ifd;
}

std::optional<std::vector<uint8_t>> readValue(const ByteSource& source, const IfdEntry& entry, uint64_t limit)
{
    // The type is checked apart from valueSize because an unknown type gives size 0, which the
    // limit and bounds checks would pass.
    if (typeSize(entry.type) == 0 || entry.valueSize > limit || !source.holds(entry.valueOffset, entry.valueSize))
        return std::nullopt;
    std::vector<uint8_t> value(size_t(entry.valueSize));
    if (!source.read(entry.valueOffset, value))
        return std::nullopt;
    return value;
}

} // namespace core::metadata
