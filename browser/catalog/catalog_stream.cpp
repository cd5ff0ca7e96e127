/*
 * Turns a folder's entries, its two image lists and its extension table into one little-endian
 * byte stream and back. EncodeCatalog writes the magic and the entry count, then each entry as
 * flags, stamp, name length and name bytes, and then lets the image lists and the block follow.
 * DecodeCatalog reads the same parts in the same order through StreamReader, which refuses any
 * read past the end, and it checks each part as it goes. indicesInside then confirms that every
 * image index in the entries and in the extension slots names an existing image.
 */
#include "browser/catalog/catalog_stream.h"

#include "core/dib.h"

#include <cstring>
#include <new>

namespace browser {

namespace {

// Flags, stamp and name length, one 32-bit word each, come before every entry's name.
constexpr size_t kEntryHeaderBytes = 12;

void appendLe32(std::vector<uint8_t>& out, uint32_t v)
{
    uint8_t b[4];
    core::writeLe32(b, v);
    out.insert(out.end(), b, b + 4);
}

// Reads little-endian words and byte runs from the front of a span, never past its end.
class StreamReader {
public:
    explicit StreamReader(std::span<const uint8_t> bytes) : m_rest(bytes) {}

    bool word(uint32_t& v)
    {
        if (m_rest.size() < 4)
            return false;
        v = core::readLe32(m_rest.data());
        m_rest = m_rest.subspan(4);
        return true;
    }
    bool take(size_t n, std::span<const uint8_t>& out)
    {
        // A failed take leaves the reader where it was.
        if (n > m_rest.size())
            return false;
        out = m_rest.first(n);
        m_rest = m_rest.subspan(n);
        return true;
    }
    bool skip(size_t n)
    {
        std::span<const uint8_t> ignored;
        return take(n, ignored);
    }
    std::span<const uint8_t> rest() const { return m_rest; }

private:
    std::span<const uint8_t> m_rest;
};

bool plainItemName(std::span<const uint8_t> stored)
{
    // L bytes: the name and its terminating NUL, nothing else.
    if (stored.size() < 2 || stored.back() != 0)
        return false;
    const std::string_view name(reinterpret_cast<const char*>(stored.data()), stored.size() - 1);
    // A stored name with an inner NUL or a slash is refused, and so are "." and "..", so each name
    // stays one item inside the folder.
    if (name.find('\0') != std::string_view::npos || name.find('/') != std::string_view::npos)
        return false;
    return name != "." && name != "..";
}

bool readEntries(StreamReader& in, FolderEntryList& list)
{
    uint32_t count = 0;
    // The count is checked against capacity before reserve, so a damaged count cannot cause a huge
    // allocation.
    if (!in.word(count) || count > FolderEntryList::kCapacity)
        return false;
    list.entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        FolderEntry e;
        uint32_t length = 0;
        std::span<const uint8_t> name;
        if (!in.word(e.flags) || !in.word(e.stamp) || !in.word(length))
            return false;
        // Any flag bit outside ENTRY_KNOWN_BITS, or a length over kMaxNameBytes, rejects the whole
        // stream.
        if ((e.flags & ~ENTRY_KNOWN_BITS) != 0 || length > kMaxNameBytes || !in.take(length, name))
            return false;
        if (!plainItemName(name))
            return false;
        e.name.assign(reinterpret_cast<const char*>(name.data()), name.size() - 1);
        // Each entry must sort strictly after the previous one under listOrderLess, which also
        // rules out two equal entries.
        if (!list.entries.empty() && !listOrderLess(list.entries.back(), e))
            return false;
        list.entries.push_back(std::move(e));
    }
    return true;
}

bool indicesInside(const CatalogContents& c)
{
    const int images = c.large.count();
    for (const FolderEntry& e : c.entries.entries) {
        // Only built entries have their image index checked.
        if (e.built() && e.imageIndex() >= images)
            return false;
    }
    const std::span<const uint8_t> block = c.extDB.block();
    // The block starts with a signed count of used slots, which must lie in 0..kSlots.
    const int32_t used = core::readLeS32(block.data());
    if (used < 0 || used > CExtDB::kSlots)
        return false;
    // Every slot is visited: slots whose key bytes are all zero are skipped, and every other
    // slot's index must name an image.
    for (int i = 0; i < CExtDB::kSlots; ++i) {
        const uint8_t* slot = block.data() + 4 + size_t(i) * CExtDB::kSlotBytes;
        bool empty = true;
        for (size_t b = 0; b < CExtDB::kKeyBytes && empty; ++b)
            empty = slot[b] == 0;
        // Read as int16_t so that a stored 0xFFFF becomes -1 and fails the index < 0 test instead
        // of passing as 65535.
        const int index = int16_t(core::readLe16(slot + CExtDB::kKeyBytes));
        if (!empty && (index < 0 || index >= images))
            return false;
    }
    return true;
}

} // namespace

std::vector<uint8_t> EncodeCatalog(const FolderEntryList& entries, const ImageList& large,
                                   const ImageList& small, const CExtDB& extDB)
{
    std::vector<uint8_t> out;
    // Reserves an estimate of the final size: 8 header bytes, about 32 per entry, both list
    // headers, one large and one small image per large image, and the block.
    out.reserve(8 + size_t(entries.count()) * 32 + 2 * ImageList::kHeaderBytes +
                size_t(large.count()) * (large.imageBytes() + small.imageBytes()) + CExtDB::kBlockBytes);
    appendLe32(out, CATALOG_MAGIC);
    appendLe32(out, uint32_t(entries.count()));
    for (const FolderEntry& e : entries.entries) {
        appendLe32(out, e.flags);
        appendLe32(out, e.stamp);
        // The stored length counts the NUL, e.g. "a.jpg" is written as length 6 followed by six
        // bytes.
        appendLe32(out, uint32_t(e.name.size() + 1));
        out.insert(out.end(), e.name.begin(), e.name.end());
        out.push_back(0);
    }
    large.write(out);
    small.write(out);
    const std::span<const uint8_t> block = extDB.block();
    // A table with no block writes kBlockBytes zero bytes, so the stream always ends with a
    // full-size block.
    if (block.empty())
        out.resize(out.size() + CExtDB::kBlockBytes, 0);
    else
        out.insert(out.end(), block.begin(), block.end());
    return out;
}

std::unique_ptr<CatalogContents> DecodeCatalog(std::span<const uint8_t> bytes)
{
    // A failed allocation during decoding gives no catalog, the same as damage does.
    try {
        StreamReader in(bytes);
        uint32_t magic = 0;
        if (!in.word(magic) || magic != CATALOG_MAGIC)
            return nullptr;
        auto c = std::make_unique<CatalogContents>();
        if (!readEntries(in, c->entries))
            return nullptr;
        // read returns how many bytes the list used from the front, 0 on failure; the reader is
        // moved past them before the small list is read.
        const size_t largeBytes = c->large.read(in.rest(), kMaxCatalogImages);
        if (largeBytes == 0 || !in.skip(largeBytes))
            return nullptr;
        const size_t smallBytes = c->small.read(in.rest(), kMaxCatalogImages);
        if (smallBytes == 0 || !in.skip(smallBytes))
            return nullptr;
        // Both lists must hold the same number of images, and at least two.
        if (c->large.count() != c->small.count() || c->large.count() < 2)
            return nullptr;
        if (!c->extDB.Read(in.rest()))
            return nullptr;
        if (!indicesInside(*c))
            return nullptr;
        return c;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

uint64_t MaxCatalogBytes()
{
    const ImageList large{kLargeCell}, small{kSmallCell};
    // Each part at its limit: 8 header bytes, kCapacity entries of 12 header bytes plus a longest
    // name, both list headers, kMaxCatalogImages large and small image pairs, and the block.
    return 8 + uint64_t(FolderEntryList::kCapacity) * (kEntryHeaderBytes + kMaxNameBytes) +
           2 * ImageList::kHeaderBytes +
           uint64_t(kMaxCatalogImages) * (large.imageBytes() + small.imageBytes()) + CExtDB::kBlockBytes;
}

} // namespace browser
