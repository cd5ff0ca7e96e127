#include "core/imaging/tiff_exif.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace orvik {

namespace {

constexpr uint16_t kExifIfdTag = 34665;
constexpr uint16_t kGpsIfdTag = 34853;
constexpr uint16_t kInteroperabilityIfdTag = 40965;
constexpr uint16_t kTypeAscii = 2;
constexpr uint16_t kTypeLong = 4;
constexpr uint16_t kTypeIfd = 13;
constexpr size_t kEntryBytes = 12;
// No directory of a real camera comes near this; a larger count means a damaged block.
constexpr uint32_t kMaxEntries = 1000;

constexpr uint16_t kTextTags[] = {270, 271, 272, 305, 306, 315, 33432};

// Bytes of one value of the type, and the size of the units that are byte-swapped (a
// rational is two 4-byte numbers); 0 for a type this code does not know.
struct TypeSize {
    uint32_t value;
    uint32_t unit;
};

TypeSize typeSize(uint16_t type)
{
    switch (type) {
    case 1: case 2: case 6: case 7: return {1, 1};  // BYTE, ASCII, SBYTE, UNDEFINED
    case 3: case 8: return {2, 2};                  // SHORT, SSHORT
    case 4: case 9: case 11: case 13: return {4, 4}; // LONG, SLONG, FLOAT, IFD
    case 5: case 10: return {8, 4};                 // RATIONAL, SRATIONAL
    case 12: return {8, 8};                         // DOUBLE
    default: return {0, 0};
    }
}

class BlockReader {
public:
    BlockReader(std::span<const uint8_t> bytes, bool bigEndian) : m_bytes(bytes), m_bigEndian(bigEndian) {}

    bool has(uint64_t offset, uint64_t length) const
    {
        return offset <= m_bytes.size() && length <= m_bytes.size() - offset;
    }
    uint32_t number(uint64_t offset, int length) const
    {
        uint32_t n = 0;
        for (int i = 0; i < length; ++i) {
            const int shift = 8 * (m_bigEndian ? length - 1 - i : i);
            n |= uint32_t(m_bytes[size_t(offset) + size_t(i)]) << shift;
        }
        return n;
    }
    std::span<const uint8_t> bytes(uint64_t offset, uint64_t length) const
    {
        return m_bytes.subspan(size_t(offset), size_t(length));
    }

private:
    std::span<const uint8_t> m_bytes;
    bool m_bigEndian;
};

std::optional<ExifDirectoryEntry> readEntry(const BlockReader& block, uint64_t at)
{
    ExifDirectoryEntry entry;
    entry.tag = uint16_t(block.number(at, 2));
    entry.type = uint16_t(block.number(at + 2, 2));
    entry.count = block.number(at + 4, 4);
    const TypeSize size = typeSize(entry.type);
    if (size.value == 0 || entry.count == 0)
        return std::nullopt;
    const uint64_t length = uint64_t(entry.count) * size.value;
    const uint64_t valueAt = length <= 4 ? at + 8 : block.number(at + 8, 4);
    if (!block.has(valueAt, length))
        return std::nullopt;
    const auto bytes = block.bytes(valueAt, length);
    entry.value.assign(bytes.begin(), bytes.end());
    return entry;
}

// The directory at offset. The EXIF and GPS directories are read without the entries
// that point at further directories; IFD0 with them.
enum class Pointers { Keep, Drop };

std::optional<ExifDirectory> readDirectory(const BlockReader& block, uint32_t offset, Pointers pointers)
{
    if (!block.has(offset, 2))
        return std::nullopt;
    const uint32_t count = block.number(offset, 2);
    if (count > kMaxEntries || !block.has(uint64_t(offset) + 2, uint64_t(count) * kEntryBytes))
        return std::nullopt;
    ExifDirectory directory;
    for (uint32_t i = 0; i < count; ++i) {
        auto entry = readEntry(block, uint64_t(offset) + 2 + uint64_t(i) * kEntryBytes);
        if (!entry)
            continue;
        if (pointers == Pointers::Drop && (entry->tag == kInteroperabilityIfdTag || entry->type == kTypeIfd))
            continue;
        directory.push_back(std::move(*entry));
    }
    return directory;
}

void putNumber(std::vector<uint8_t>& out, size_t at, uint32_t n, int length, bool bigEndian)
{
    for (int i = 0; i < length; ++i) {
        const int shift = 8 * (bigEndian ? length - 1 - i : i);
        out[at + size_t(i)] = uint8_t(n >> shift);
    }
}

void appendValue(std::vector<uint8_t>& out, const ExifDirectoryEntry& entry, bool swap)
{
    const size_t start = out.size();
    out.insert(out.end(), entry.value.begin(), entry.value.end());
    const uint32_t unit = typeSize(entry.type).unit;
    if (swap && unit > 1)
        for (size_t i = start; i + unit <= out.size(); i += unit)
            std::reverse(out.begin() + ptrdiff_t(i), out.begin() + ptrdiff_t(i + unit));
}

void padToEven(std::vector<uint8_t>& out)
{
    if (out.size() % 2)
        out.push_back(0);
}

} // namespace

TiffExif tiffExifFromBlock(std::span<const uint8_t> bytes)
{
    TiffExif result;
    if (bytes.size() < 8)
        return result;
    const bool little = bytes[0] == 'I' && bytes[1] == 'I';
    const bool big = bytes[0] == 'M' && bytes[1] == 'M';
    if (!little && !big)
        return result;
    const BlockReader block(bytes, big);
    if (block.number(2, 2) != 42)
        return result;
    const auto ifd0 = readDirectory(block, block.number(4, 4), Pointers::Keep);
    if (!ifd0)
        return result;
    result.bigEndian = big;
    for (const ExifDirectoryEntry& entry : *ifd0) {
        if (entry.type == kTypeAscii && std::find(std::begin(kTextTags), std::end(kTextTags), entry.tag) != std::end(kTextTags)) {
            const auto end = std::find(entry.value.begin(), entry.value.end(), uint8_t(0));
            std::string text(entry.value.begin(), end);
            if (!text.empty())
                result.texts.emplace_back(entry.tag, std::move(text));
            continue;
        }
        if ((entry.tag != kExifIfdTag && entry.tag != kGpsIfdTag) || entry.count != 1 ||
            (entry.type != kTypeLong && entry.type != kTypeIfd))
            continue;
        const uint32_t offset = BlockReader(entry.value, big).number(0, 4);
        const bool exif = entry.tag == kExifIfdTag;
        auto directory = readDirectory(block, offset, Pointers::Drop);
        if (directory)
            (exif ? result.exif : result.gps) = std::move(*directory);
    }
    return result;
}

std::vector<uint8_t> layOutExifDirectory(const ExifDirectory& directory, uint32_t at, bool bigEndian,
                                         bool valuesBigEndian)
{
    std::vector<const ExifDirectoryEntry*> entries;
    for (const ExifDirectoryEntry& entry : directory)
        entries.push_back(&entry);
    // Tags ascend in a directory; of two entries with one tag the first is kept.
    std::stable_sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->tag < b->tag; });
    entries.erase(std::unique(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->tag == b->tag; }),
                  entries.end());

    const bool swap = bigEndian != valuesBigEndian;
    std::vector<uint8_t> out(2 + entries.size() * kEntryBytes + 4, 0);
    putNumber(out, 0, uint32_t(entries.size()), 2, bigEndian);
    for (size_t i = 0; i < entries.size(); ++i) {
        const ExifDirectoryEntry& e = *entries[i];
        const size_t field = 2 + i * kEntryBytes;
        putNumber(out, field, e.tag, 2, bigEndian);
        putNumber(out, field + 2, e.type, 2, bigEndian);
        putNumber(out, field + 4, e.count, 4, bigEndian);
        if (e.value.size() <= 4) {
            std::vector<uint8_t> inlineValue;
            appendValue(inlineValue, e, swap);
            std::copy(inlineValue.begin(), inlineValue.end(), out.begin() + ptrdiff_t(field + 8));
            continue;
        }
        padToEven(out);
        if (uint64_t(at) + out.size() + e.value.size() > UINT32_MAX)
            return {};
        putNumber(out, field + 8, uint32_t(at + out.size()), 4, bigEndian);
        appendValue(out, e, swap);
    }
    return out;
}

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};

bool readAt(std::FILE* f, long offset, uint8_t* out, size_t length)
{
    return std::fseek(f, offset, SEEK_SET) == 0 && std::fread(out, 1, length, f) == length;
}

bool writeAt(std::FILE* f, long offset, const uint8_t* bytes, size_t length)
{
    return std::fseek(f, offset, SEEK_SET) == 0 && std::fwrite(bytes, 1, length, f) == length;
}

// Appends the directory at the end of the file and writes its offset into the entry's
// value field at fieldAt.
bool appendDirectory(std::FILE* f, const ExifDirectory& directory, long fieldAt, bool bigEndian,
                     bool valuesBigEndian)
{
    if (std::fseek(f, 0, SEEK_END) != 0)
        return false;
    long end = std::ftell(f);
    if (end < 0)
        return false;
    if (end % 2) {
        if (std::fputc(0, f) == EOF)
            return false;
        ++end;
    }
    if (uint64_t(end) > UINT32_MAX)
        return false;
    const auto bytes = layOutExifDirectory(directory, uint32_t(end), bigEndian, valuesBigEndian);
    if (bytes.empty() || !writeAt(f, end, bytes.data(), bytes.size()))
        return false;
    std::vector<uint8_t> offset(4);
    putNumber(offset, 0, uint32_t(end), 4, bigEndian);
    return writeAt(f, fieldAt, offset.data(), offset.size());
}

} // namespace

bool appendExifDirectories(const char* path, const TiffExif& exif)
{
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path, "r+b"));
    if (!f)
        return false;
    uint8_t header[8];
    if (!readAt(f.get(), 0, header, sizeof header))
        return false;
    const bool big = header[0] == 'M';
    if (!(header[0] == header[1] && (big || header[0] == 'I')))
        return false;
    const BlockReader head({header, sizeof header}, big);
    if (head.number(2, 2) != 42)
        return false;
    const uint32_t ifd0 = head.number(4, 4);
    uint8_t countBytes[2];
    if (!readAt(f.get(), long(ifd0), countBytes, 2))
        return false;
    const uint32_t count = BlockReader({countBytes, 2}, big).number(0, 2);
    std::vector<uint8_t> entries(size_t(count) * kEntryBytes);
    if (!readAt(f.get(), long(ifd0) + 2, entries.data(), entries.size()))
        return false;
    const BlockReader table(entries, big);
    bool ok = true;
    for (uint32_t i = 0; i < count && ok; ++i) {
        const uint16_t tag = uint16_t(table.number(i * kEntryBytes, 2));
        const ExifDirectory* directory = tag == kExifIfdTag ? &exif.exif : tag == kGpsIfdTag ? &exif.gps : nullptr;
        if (!directory || directory->empty())
            continue;
        if (table.number(i * kEntryBytes + 4, 4) != 1)
            return false;
        ok = appendDirectory(f.get(), *directory, long(ifd0) + 2 + long(i * kEntryBytes) + 8, big, exif.bigEndian);
    }
    ok = ok && std::fflush(f.get()) == 0;
    return std::fclose(f.release()) == 0 && ok;
}

} // namespace orvik
