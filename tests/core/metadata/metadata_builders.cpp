/*
 * Builds test files byte by byte. TiffBuilder holds one growing buffer and writes every number in
 * the byte order chosen at construction. Its entry helpers encode values into Entry records,
 * addIfd lays out an IFD and appends its long values after it, and link or setNext patch offsets
 * into what is already written. So an IFD that points to a later one is added first with a
 * placeholder and linked once the target's offset is known. The free functions wrap payloads in
 * the framing of ICC profiles, JPEG segments, PNG chunks and PSD resources, with options for wrong
 * lengths and check sums.
 */
#include "metadata_builders.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace metatest {

namespace {

// Always big-endian, whatever a TiffBuilder's order, as the JPEG, PNG, PSD and ICC framing here
// needs.
void appendBe16(Bytes& out, uint16_t v)
{
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void appendBe32(Bytes& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

// Overwrites four bytes in place, so at + 4 must already lie inside out.
void putBe32(Bytes& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}

} // namespace

// The header is the byte order mark, 42 and the first IFD's offset. 8 is right when the first
// thing added is an IFD, since it lands right after the 8-byte header; anything added before it
// needs setFirstIfd.
TiffBuilder::TiffBuilder(bool bigEndian) : m_big(bigEndian), m_bytes(8, 0)
{
    std::memcpy(m_bytes.data(), bigEndian ? "MM" : "II", 2);
    put16(2, 42);
    put32(4, 8);
}

// m_big picks the order: 0x1234 is stored 12 34 big-endian and 34 12 little-endian.
void TiffBuilder::put16(size_t at, uint16_t v)
{
    m_bytes[at] = uint8_t(m_big ? v >> 8 : v);
    m_bytes[at + 1] = uint8_t(m_big ? v : v >> 8);
}

void TiffBuilder::put32(size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        m_bytes[at + size_t(i)] = uint8_t(v >> (m_big ? 24 - 8 * i : 8 * i));
}

// Values are encoded in the builder's byte order here, so addIfd can copy an Entry's value into
// the file unchanged.
Bytes TiffBuilder::encode16(std::initializer_list<uint16_t> values) const
{
    Bytes out;
    for (uint16_t v : values) {
        out.push_back(uint8_t(m_big ? v >> 8 : v));
        out.push_back(uint8_t(m_big ? v : v >> 8));
    }
    return out;
}

Bytes TiffBuilder::encode32(std::initializer_list<uint32_t> values) const
{
    Bytes out;
    for (uint32_t v : values)
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(v >> (m_big ? 24 - 8 * i : 8 * i)));
    return out;
}

// The count includes the zero byte: text of 4 characters gives count 5 and a 5-byte value, which
// is stored after the IFD.
Entry TiffBuilder::ascii(uint16_t tag, const std::string& text) const
{
    Bytes value(text.begin(), text.end());
    value.push_back(0);
    return {tag, 2, uint32_t(value.size()), value};
}

Entry TiffBuilder::shorts(uint16_t tag, std::initializer_list<uint16_t> values) const
{
    return {tag, 3, uint32_t(values.size()), encode16(values)};
}

Entry TiffBuilder::longs(uint16_t tag, std::initializer_list<uint32_t> values) const
{
    return {tag, 4, uint32_t(values.size()), encode32(values)};
}

// One rational is eight bytes, so it is always stored out of line.
Entry TiffBuilder::rational(uint16_t tag, uint32_t numerator, uint32_t denominator) const
{
    return {tag, 5, 1, encode32({numerator, denominator})};
}

Entry TiffBuilder::undefined(uint16_t tag, const Bytes& bytes) const
{
    return {tag, 7, uint32_t(bytes.size()), bytes};
}

// The value stays empty; addIfd writes field into the entry's 4-byte field in the builder's byte
// order and appends nothing for it.
Entry TiffBuilder::raw(uint16_t tag, uint16_t type, uint32_t count, uint32_t field) const
{
    Entry entry{tag, type, count, {}};
    entry.hasRawField = true;
    entry.rawField = field;
    return entry;
}

// Pads to an even offset first: with 51 bytes written, one zero byte is added and the bytes start
// at 52, the offset returned.
uint32_t TiffBuilder::addBytes(const Bytes& bytes)
{
    if (m_bytes.size() & 1)
        m_bytes.push_back(0);
    const uint32_t at = size();
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return at;
}

// The whole IFD (2-byte count, 12 bytes per entry, 4-byte next offset) is reserved before any
// value is appended, so values land after it in entry order. Example: three entries at offset 8
// take 42 bytes and end at 50, where the first out-of-line value goes.
uint32_t TiffBuilder::addIfd(const std::vector<Entry>& entries, uint32_t next)
{
    if (m_bytes.size() & 1)
        m_bytes.push_back(0);
    const uint32_t at = size();
    // resize zero-fills, so a value shorter than four bytes leaves zeros after it in its field.
    m_bytes.resize(m_bytes.size() + 2 + 12 * entries.size() + 4, 0);
    put16(at, uint16_t(entries.size()));
    size_t entryAt = at + 2;
    for (const Entry& entry : entries) {
        put16(entryAt, entry.tag);
        put16(entryAt + 2, entry.type);
        put32(entryAt + 4, entry.count);
        // Values of up to four bytes sit left-justified in the field itself. Longer ones are
        // appended through addBytes on an even offset, and the field gets that offset.
        if (entry.hasRawField)
            put32(entryAt + 8, entry.rawField);
        else if (entry.value.size() <= 4)
            std::copy(entry.value.begin(), entry.value.end(), m_bytes.begin() + ptrdiff_t(entryAt + 8));
        else
            put32(entryAt + 8, addBytes(entry.value));
        entryAt += 12;
    }
    // next defaults to 0, which ends the chain of IFDs.
    put32(at + 2 + 12 * entries.size(), next);
    return at;
}

// Reads the entry count in the builder's byte order and patches the first entry with tag. It
// throws std::logic_error when no entry has that tag, so a wrong tag fails the test instead of
// leaving a 0 offset.
void TiffBuilder::link(uint32_t ifdOffset, uint16_t tag, uint32_t target)
{
    const uint16_t count = uint16_t(m_big ? m_bytes[ifdOffset] << 8 | m_bytes[ifdOffset + 1]
                                          : m_bytes[ifdOffset] | m_bytes[ifdOffset + 1] << 8);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = ifdOffset + 2 + 12 * i;
        const uint16_t entryTag = uint16_t(m_big ? m_bytes[at] << 8 | m_bytes[at + 1] : m_bytes[at] | m_bytes[at + 1] << 8);
        if (entryTag == tag) {
            put32(at + 8, target);
            return;
        }
    }
    throw std::logic_error("link: no such entry");
}

void TiffBuilder::setFirstIfd(uint32_t offset) { put32(4, offset); }

// The next-IFD field follows the count's entries, so ifdOffset must be the start of an IFD this
// builder wrote.
void TiffBuilder::setNext(uint32_t ifdOffset, uint32_t next)
{
    const size_t count = m_big ? size_t(m_bytes[ifdOffset] << 8 | m_bytes[ifdOffset + 1])
                               : size_t(m_bytes[ifdOffset] | m_bytes[ifdOffset + 1] << 8);
    put32(ifdOffset + 2 + 12 * count, next);
}

// Header fields go at their ICC offsets: size at 0, a version at 8, the class at 12, the data
// colour space at 16, "XYZ " as connection space at 20 and "acsp" at 36. The tag table at 128
// declares one tag whose data runs from 144 to the end.
Bytes iccProfile(uint32_t size, const char* deviceClass, const char* colourSpace)
{
    Bytes p(size, 0);
    putBe32(p, 0, size);
    std::memcpy(&p[4], "none", 4);
    p[8] = 2;
    p[9] = 0x10;
    std::memcpy(&p[12], deviceClass, 4);
    std::memcpy(&p[16], colourSpace, 4);
    std::memcpy(&p[20], "XYZ ", 4);
    std::memcpy(&p[36], "acsp", 4);
    putBe32(p, 68, 0x0000F6D6); // the D50 illuminant
    putBe32(p, 72, 0x00010000);
    putBe32(p, 76, 0x0000D32D);
    putBe32(p, 128, 1);
    std::memcpy(&p[132], "zzzz", 4);
    putBe32(p, 136, 144);
    putBe32(p, 140, size - 144);
    // The fill depends on position, so chunks joined in the wrong order or shifted by a byte give
    // different bytes.
    for (uint32_t i = 144; i < size; ++i)
        p[i] = uint8_t(i * 7 + i / 251);
    return p;
}

Bytes jpegSegment(uint8_t marker, const Bytes& payload)
{
    Bytes out{0xFF, marker};
    // The length counts itself but not the marker: a 14-byte payload gives 16.
    appendBe16(out, uint16_t(payload.size() + 2));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

Bytes iccChunkSegment(uint8_t sequence, uint8_t count, const Bytes& data)
{
    // The payload is "ICC_PROFILE", a zero byte, the chunk's 1-based sequence number and the chunk
    // count, then the data.
    Bytes payload{'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0, sequence, count};
    payload.insert(payload.end(), data.begin(), data.end());
    return jpegSegment(0xE2, payload);
}

std::vector<Bytes> iccChunkSegments(const Bytes& profile, size_t chunkSize)
{
    // Rounds up: 150000 bytes in chunks of 65519 give 3 chunks, the last of 18962 bytes. An empty
    // profile gives no segments.
    const size_t count = (profile.size() + chunkSize - 1) / chunkSize;
    std::vector<Bytes> segments;
    for (size_t i = 0; i < count; ++i) {
        const size_t from = i * chunkSize, to = std::min(profile.size(), from + chunkSize);
        segments.push_back(iccChunkSegment(uint8_t(i + 1), uint8_t(count),
                                           Bytes(profile.begin() + ptrdiff_t(from), profile.begin() + ptrdiff_t(to))));
    }
    return segments;
}

Bytes jpegFile(const std::vector<Bytes>& segments)
{
    Bytes out{0xFF, 0xD8};
    for (const Bytes& segment : segments)
        out.insert(out.end(), segment.begin(), segment.end());
    // The frame header declares 8-bit samples, a 1x1 picture and one component. The scan header is
    // followed by two data bytes and then EOI, so a segment inserted before the last two bytes
    // sits after the scan.
    const Bytes frame = jpegSegment(0xC0, {8, 0, 1, 0, 1, 1, 1, 0x11, 0});
    out.insert(out.end(), frame.begin(), frame.end());
    const Bytes scan = jpegSegment(0xDA, {1, 1, 0, 0, 63, 0});
    out.insert(out.end(), scan.begin(), scan.end());
    out.insert(out.end(), {0x12, 0x34, 0xFF, 0xD9});
    return out;
}

Bytes pngChunk(const std::string& type, const Bytes& data, uint32_t crcDelta)
{
    Bytes out;
    appendBe32(out, uint32_t(data.size()));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The check sum covers the type and data but not the length, so it starts at out.data() + 4.
    // crcDelta is added afterwards, so any non-zero delta makes it wrong.
    const uint32_t crc = uint32_t(crc32(0, out.data() + 4, uInt(4 + data.size())));
    appendBe32(out, crc + crcDelta);
    return out;
}

// compressBound sizes the buffer for the worst case, and the buffer is trimmed to what compress
// wrote; failure throws std::runtime_error.
Bytes zlibCompress(const Bytes& bytes)
{
    uLongf size = compressBound(uLong(bytes.size()));
    Bytes out(size);
    if (compress(out.data(), &size, bytes.data(), uLong(bytes.size())) != Z_OK)
        throw std::runtime_error("compress failed");
    out.resize(size);
    return out;
}

Bytes pngFile(const std::vector<Bytes>& before, const std::vector<Bytes>& after)
{
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    // IHDR data: width 1 and height 1, bit depth 8, colour type 0 (grey), then zero compression,
    // filter and interlace methods.
    appendBe32(header, 1);
    appendBe32(header, 1);
    header.insert(header.end(), {8, 0, 0, 0, 0});
    const auto add = [&out](const Bytes& chunk) { out.insert(out.end(), chunk.begin(), chunk.end()); };
    add(pngChunk("IHDR", header));
    for (const Bytes& chunk : before)
        add(chunk);
    // One scanline: filter byte 0 and the single grey sample.
    add(pngChunk("IDAT", zlibCompress({0, 0x80})));
    for (const Bytes& chunk : after)
        add(chunk);
    add(pngChunk("IEND", {}));
    return out;
}

std::string rawProfileText(const std::string& name, const Bytes& bytes)
{
    char length[16];
    // The length is right-aligned in 8 characters, and each line holds 36 bytes as 72 hex digits.
    // Example: 40 bytes give "\n", name, "\n", "      40", a line of 72 digits, a line of 8
    // digits, then the closing "\n".
    std::snprintf(length, sizeof length, "%8zu", bytes.size());
    std::string text = "\n" + name + "\n" + length;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 36 == 0)
            text += '\n';
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        text += hex;
    }
    return text + "\n";
}

Bytes psdResource(uint16_t id, const Bytes& data)
{
    Bytes out{'8', 'B', 'I', 'M'};
    appendBe16(out, id);
    out.insert(out.end(), {0, 0}); // empty name, padded
    appendBe32(out, uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    // Data of odd size gets a zero pad byte that the size field does not count: 5 bytes give 12 +
    // 5 + 1 = 18 bytes.
    if (data.size() & 1)
        out.push_back(0);
    return out;
}

Bytes psdFile(const std::vector<Bytes>& resources, int64_t declaredLength)
{
    // Signature, version 1 and six reserved zero bytes.
    Bytes out{'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0};
    appendBe16(out, 3); // channels
    appendBe32(out, 1); // height
    appendBe32(out, 1); // width
    appendBe16(out, 8);
    appendBe16(out, 3); // RGB
    appendBe32(out, 0); // colour mode data
    Bytes section;
    for (const Bytes& resource : resources)
        section.insert(section.end(), resource.begin(), resource.end());
    // A negative declaredLength means the real length. Any other value is written as given, so
    // tests can declare lengths that don't match the resources.
    appendBe32(out, declaredLength >= 0 ? uint32_t(declaredLength) : uint32_t(section.size()));
    out.insert(out.end(), section.begin(), section.end());
    appendBe32(out, 0);                         // layer and mask information
    appendBe16(out, 0);                         // raw image data
    // One pixel of three 8-bit channels.
    out.insert(out.end(), {0x10, 0x20, 0x30});
    return out;
}

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// prefixSize is passed separately so a prefix with zero bytes inside, such as "Exif\0\0", is
// copied whole.
Bytes prefixed(const char* prefix, size_t prefixSize, const Bytes& bytes)
{
    Bytes out(prefix, prefix + prefixSize);
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

} // namespace metatest
