#pragma once
// The TIFF structure shared by TIFF files and EXIF blocks: the 8-byte header and image
// file directories (IFDs) of 12-byte entries. Entries are read as they stand; whether
// each value lies inside the source is for the caller to check before it reads one.

#include "core/metadata/byte_source.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace core::metadata {

enum class ByteOrder { Little, Big }; // "II" or "MM"

uint16_t loadU16(ByteOrder order, const uint8_t* bytes);
uint32_t loadU32(ByteOrder order, const uint8_t* bytes);
void storeU16(ByteOrder order, uint16_t value, uint8_t* bytes);
void storeU32(ByteOrder order, uint32_t value, uint8_t* bytes);

// The field types of TIFF 6 and the IFD type of its extensions.
enum TiffType : uint16_t {
    kTypeByte = 1, kTypeAscii = 2, kTypeShort = 3, kTypeLong = 4, kTypeRational = 5,
    kTypeSByte = 6, kTypeUndefined = 7, kTypeSShort = 8, kTypeSLong = 9, kTypeSRational = 10,
    kTypeFloat = 11, kTypeDouble = 12, kTypeIfd = 13,
};

// Bytes of one value of the type; 0 for a type this structure does not know.
uint32_t typeSize(uint16_t type);

struct TiffHeader {
    ByteOrder order = ByteOrder::Little;
    uint32_t firstIfd = 0;
};

// The classic header ("II*\0" or "MM\0*" and the first IFD's offset) at offset 0.
std::optional<TiffHeader> readTiffHeader(const ByteSource& source);

struct IfdEntry {
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    // count x typeSize(type), 0 for an unknown type; computed in 64 bits, so a count
    // that overflows the value's size is seen as a size no source holds.
    uint64_t valueSize = 0;
    // Where the value lies: in the entry's own 4-byte field when it fits there, else at
    // the offset the field holds.
    uint64_t valueOffset = 0;
};

struct Ifd {
    std::vector<IfdEntry> entries;
    uint32_t next = 0; // the following IFD's offset, 0 for none (or when it is cut off)
};

// The IFD at offset, or nothing when its entry count or entries run past the source.
std::optional<Ifd> readIfd(const ByteSource& source, ByteOrder order, uint32_t offset);

// The value bytes of an entry, or nothing when its type is unknown, it is larger than
// limit or it does not lie wholly inside the source.
std::optional<std::vector<uint8_t>> readValue(const ByteSource& source, const IfdEntry& entry, uint64_t limit);

} // namespace core::metadata
