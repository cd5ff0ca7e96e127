#pragma once
// An EXIF block taken apart: the fields of IFD0 and of the EXIF, GPS and
// interoperability IFDs, each with its value bytes as stored, in the block's byte order.
// The offsets that tie the IFDs together are not fields here: the writer makes them anew,
// so a block written from a tree is self-contained whatever the source's layout.

#include "core/metadata/byte_source.h"
#include "core/metadata/tiff_ifd.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace core::metadata {

inline constexpr uint16_t kTagOrientation = 0x0112;
inline constexpr uint16_t kTagExifIfd = 0x8769;
inline constexpr uint16_t kTagGpsIfd = 0x8825;
inline constexpr uint16_t kTagInteropIfd = 0xA005;
inline constexpr uint16_t kTagPixelXDimension = 0xA002;
inline constexpr uint16_t kTagPixelYDimension = 0xA003;

struct ExifField {
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    std::vector<uint8_t> value; // count values of the type, in the tree's byte order

    bool operator==(const ExifField&) const = default;
};

using ExifFields = std::vector<ExifField>;

struct ExifTree {
    ByteOrder order = ByteOrder::Little;
    ExifFields primary;                // IFD0
    std::optional<ExifFields> exif;    // the EXIF IFD
    std::optional<ExifFields> gps;     // the GPS IFD
    std::optional<ExifFields> interop; // the interoperability IFD, inside the EXIF IFD
};

// Which IFD0 fields a reading keeps (the IFD pointers are followed whatever it says).
using PrimaryTagFilter = std::function<bool(uint16_t tag)>;

// Reads the TIFF structure from offset 0 of the source. Nothing when the header or IFD0
// cannot be read. Inside, what cannot be read safely is left out, one piece at a time:
//  - an entry of an unknown type, of the IFD type, or whose value does not lie wholly
//    inside the source (a count whose size overflows included);
//  - an entry repeating a tag already read in the same IFD (the first one holds);
//  - an IFD pointer of the wrong form, in the wrong IFD, to an IFD already read (a loop)
//    or to one that cannot be read, together with the IFD it names;
//  - a value that would take the values read so far past valueBudget bytes.
// IFD1 and what follows it (the source's thumbnail) are never read.
std::optional<ExifTree> readExifTree(const ByteSource& source, const PrimaryTagFilter& keepPrimary,
                                     uint64_t valueBudget);

// The tree as a block: the header, IFD0 at offset 8 with no IFD1 after it, then the
// EXIF, interoperability and GPS IFDs, each IFD's entries in ascending tag order followed
// by its values, every offset counted from the block's start and every value on an even
// offset. Empty when the block would exceed maxBytes.
std::vector<uint8_t> writeExifTree(const ExifTree& tree, uint64_t maxBytes);

// The field with the tag, or null.
ExifField* findField(ExifFields& fields, uint16_t tag);

} // namespace core::metadata
