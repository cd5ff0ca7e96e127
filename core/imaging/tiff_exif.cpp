#include "core/imaging/tiff_exif.h"

#include "core/metadata/metadata_limits.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace orvik {

namespace {

using core::metadata::ByteOrder;
using core::metadata::loadU16;
using core::metadata::loadU32;
using core::metadata::storeU16;
using core::metadata::storeU32;

constexpr size_t kEntryBytes = 12;

constexpr uint16_t kTextTags[] = {270, 271, 272, 305, 306, 315, 33432};

bool isTextTag(uint16_t tag)
{
    return std::find(std::begin(kTextTags), std::end(kTextTags), tag) != std::end(kTextTags);
}

ByteOrder byteOrder(bool bigEndian) { return bigEndian ? ByteOrder::Big : ByteOrder::Little; }

// The size of the units a value is byte-swapped in: a rational is two 4-byte numbers.
uint32_t swapUnit(uint16_t type)
{
    if (type == core::metadata::kTypeRational || type == core::metadata::kTypeSRational)
        return 4;
    return core::metadata::typeSize(type);
}

// A directory as the file carries it: entries without values (count 0) say nothing.
ExifDirectory withValues(std::optional<core::metadata::ExifFields> fields)
{
    ExifDirectory directory;
    if (!fields)
        return directory;
    for (core::metadata::ExifField& field : *fields)
        if (field.count != 0)
            directory.push_back(std::move(field));
    return directory;
}

void appendValue(std::vector<uint8_t>& out, const core::metadata::ExifField& entry, bool swap)
{
    const size_t start = out.size();
    out.insert(out.end(), entry.value.begin(), entry.value.end());
    const uint32_t unit = swapUnit(entry.type);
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
    const core::metadata::MemorySource source(bytes);
    std::optional<core::metadata::ExifTree> tree =
        core::metadata::readExifTree(source, isTextTag, core::metadata::kMaxExifBytes);
    if (!tree)
        return result;
    result.bigEndian = tree->order == ByteOrder::Big;
    for (const core::metadata::ExifField& field : tree->primary) {
        if (field.type != core::metadata::kTypeAscii)
            continue;
        const auto end = std::find(field.value.begin(), field.value.end(), uint8_t(0));
        std::string text(field.value.begin(), end);
        if (!text.empty())
            result.texts.emplace_back(field.tag, std::move(text));
    }
    result.exif = withValues(std::move(tree->exif));
    result.gps = withValues(std::move(tree->gps));
    return result;
}

std::vector<uint8_t> layOutExifDirectory(const ExifDirectory& directory, uint32_t at, bool bigEndian,
                                         bool valuesBigEndian)
{
    std::vector<const core::metadata::ExifField*> entries;
    for (const core::metadata::ExifField& entry : directory)
        entries.push_back(&entry);
    // Tags ascend in a directory; of two entries with one tag the first is kept.
    std::stable_sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->tag < b->tag; });
    entries.erase(std::unique(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->tag == b->tag; }),
                  entries.end());

    const ByteOrder order = byteOrder(bigEndian);
    const bool swap = bigEndian != valuesBigEndian;
    std::vector<uint8_t> out(2 + entries.size() * kEntryBytes + 4, 0);
    storeU16(order, uint16_t(entries.size()), out.data());
    for (size_t i = 0; i < entries.size(); ++i) {
        const core::metadata::ExifField& e = *entries[i];
        const size_t field = 2 + i * kEntryBytes;
        storeU16(order, e.tag, &out[field]);
        storeU16(order, e.type, &out[field + 2]);
        storeU32(order, e.count, &out[field + 4]);
        if (e.value.size() <= 4) {
            std::vector<uint8_t> inlineValue;
            appendValue(inlineValue, e, swap);
            std::copy(inlineValue.begin(), inlineValue.end(), out.begin() + ptrdiff_t(field + 8));
            continue;
        }
        padToEven(out);
        if (uint64_t(at) + out.size() + e.value.size() > UINT32_MAX)
            return {};
        storeU32(order, uint32_t(at + out.size()), &out[field + 8]);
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
    uint8_t offset[4];
    storeU32(byteOrder(bigEndian), uint32_t(end), offset);
    return writeAt(f, fieldAt, offset, sizeof offset);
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
    const ByteOrder order = byteOrder(big);
    if (loadU16(order, &header[2]) != 42)
        return false;
    const uint32_t ifd0 = loadU32(order, &header[4]);
    uint8_t countBytes[2];
    if (!readAt(f.get(), long(ifd0), countBytes, 2))
        return false;
    const uint32_t count = loadU16(order, countBytes);
    std::vector<uint8_t> entries(size_t(count) * kEntryBytes);
    if (!readAt(f.get(), long(ifd0) + 2, entries.data(), entries.size()))
        return false;
    bool ok = true;
    for (uint32_t i = 0; i < count && ok; ++i) {
        const uint8_t* entry = &entries[size_t(i) * kEntryBytes];
        const uint16_t tag = loadU16(order, entry);
        const ExifDirectory* directory = tag == core::metadata::kTagExifIfd ? &exif.exif
                                         : tag == core::metadata::kTagGpsIfd ? &exif.gps
                                                                             : nullptr;
        if (!directory || directory->empty())
            continue;
        if (loadU32(order, entry + 4) != 1)
            return false;
        ok = appendDirectory(f.get(), *directory, long(ifd0) + 2 + long(i * kEntryBytes) + 8, big, exif.bigEndian);
    }
    ok = ok && std::fflush(f.get()) == 0;
    return std::fclose(f.release()) == 0 && ok;
}

} // namespace orvik
