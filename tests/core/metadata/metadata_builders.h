#pragma once
// Metadata built by hand for the tests: TIFF-structured blocks laid out entry by entry
// (hostile ones included), ICC profiles, and the JPEG segments, PNG chunks and PSD
// resource sections that carry them.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace metatest {

using Bytes = std::vector<uint8_t>;

// One IFD entry. A value of more than four bytes goes after the IFD unless rawField is
// set, in which case the entry's 4-byte field holds rawField as it stands (an offset
// pointing anywhere, or the value of a pointer).
struct Entry {
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    Bytes value;
    bool hasRawField = false;
    uint32_t rawField = 0;
};

// Lays out a TIFF structure front to back: the header, then each IFD where it is added
// with its values after it, every IFD and value on an even offset (the layout the
// metadata writer uses, so expected blocks can be built the same way).
class TiffBuilder {
public:
    explicit TiffBuilder(bool bigEndian);

    Entry ascii(uint16_t tag, const std::string& text) const;     // with its zero byte
    Entry shorts(uint16_t tag, std::initializer_list<uint16_t> values) const;
    Entry longs(uint16_t tag, std::initializer_list<uint32_t> values) const;
    Entry rational(uint16_t tag, uint32_t numerator, uint32_t denominator) const;
    Entry undefined(uint16_t tag, const Bytes& bytes) const;
    // An entry whose field holds raw as it stands (a pointer, or an offset of a value).
    Entry raw(uint16_t tag, uint16_t type, uint32_t count, uint32_t field) const;

    // Appends an IFD (entries in the given order) and its values; returns its offset.
    uint32_t addIfd(const std::vector<Entry>& entries, uint32_t next = 0);
    // Appends bytes on an even offset; returns the offset.
    uint32_t addBytes(const Bytes& bytes);
    // Writes target into the field of the entry with the tag in the IFD at ifdOffset.
    void link(uint32_t ifdOffset, uint16_t tag, uint32_t target);
    void setFirstIfd(uint32_t offset);
    // Writes the offset of the IFD that follows the one at ifdOffset.
    void setNext(uint32_t ifdOffset, uint32_t next);

    uint32_t size() const { return uint32_t(m_bytes.size()); }
    const Bytes& bytes() const { return m_bytes; }
    Bytes& bytes() { return m_bytes; }

private:
    void put16(size_t at, uint16_t value);
    void put32(size_t at, uint32_t value);
    Bytes encode16(std::initializer_list<uint16_t> values) const;
    Bytes encode32(std::initializer_list<uint32_t> values) const;

    bool m_big;
    Bytes m_bytes;
};

// A whole ICC profile of size bytes (at least 144): a header with the class and data
// colour space signatures and one private tag filling the rest with a pattern.
Bytes iccProfile(uint32_t size, const char* deviceClass = "mntr", const char* colourSpace = "RGB ");

// A JPEG segment: FF marker, length, payload.
Bytes jpegSegment(uint8_t marker, const Bytes& payload);
// The APP2 segments of a profile cut into chunks of at most chunkSize bytes, in order.
std::vector<Bytes> iccChunkSegments(const Bytes& profile, size_t chunkSize);
Bytes iccChunkSegment(uint8_t sequence, uint8_t count, const Bytes& data);
// SOI, the segments, then a frame header, a scan and EOI (no decodable picture).
Bytes jpegFile(const std::vector<Bytes>& segments);

// A PNG chunk with its check sum; a damaged one when crcDelta is not 0.
Bytes pngChunk(const std::string& type, const Bytes& data, uint32_t crcDelta = 0);
// The signature, IHDR of a 1x1 grey picture, the chunks, IDAT of its one pixel, the
// chunks after the image data, IEND.
Bytes pngFile(const std::vector<Bytes>& before, const std::vector<Bytes>& after = {});
Bytes zlibCompress(const Bytes& bytes);
// The text an older writer keeps a profile in: "\n", name, "\n", length, "\n", hex lines.
std::string rawProfileText(const std::string& name, const Bytes& bytes);

// A PSD resource block "8BIM" id, empty name, size, data (padded to even).
Bytes psdResource(uint16_t id, const Bytes& data);
// A 1x1 8-bit RGB document with the resource section (length from the blocks, or
// declaredLength when given) and a raw image data section.
Bytes psdFile(const std::vector<Bytes>& resources, int64_t declaredLength = -1);

Bytes concat(std::initializer_list<Bytes> parts);
Bytes prefixed(const char* prefix, size_t prefixSize, const Bytes& bytes);

} // namespace metatest
