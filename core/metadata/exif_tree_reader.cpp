// Reading an EXIF tree: every entry, offset and value checked against the source before
// it is used, one bad piece dropped without giving up the rest.
#include "core/metadata/exif_tree.h"

#include <algorithm>

namespace core::metadata {

namespace {

// The kind of IFD being read decides which pointer tags are followed from it.
enum class IfdKind { Primary, Exif, Gps, Interop };

// Bytes a field costs against the budget beside its value: its entry, and its value's
// four bytes when the value sits in the entry. Bounds the count of fields as well as the
// bytes of their values.
constexpr uint64_t kFieldOverhead = 16;

// The targets of the IFD pointers found in one IFD; a slot is empty when no usable pointer was
// found.
struct Pointers {
    std::optional<uint32_t> exif, gps, interop;
};

class TreeReader {
public:
    TreeReader(const ByteSource& source, ByteOrder order, uint64_t budget)
        : m_source(source), m_order(order), m_budget(budget) {}

    // Marks an IFD as read; false when it was read before.
    bool claim(uint32_t offset)
    {
        // m_read holds every IFD offset claimed so far, so a pointer back to any of them is
        // refused and loops end.
        if (std::find(m_read.begin(), m_read.end(), offset) != m_read.end())
            return false;
        m_read.push_back(offset);
        return true;
    }

    std::optional<ExifFields> readFields(uint32_t offset, IfdKind kind, const PrimaryTagFilter& keepPrimary,
                                         Pointers& pointers);

private:
    std::optional<uint32_t> pointerTarget(const IfdEntry& entry) const;
    void notePointer(const IfdEntry& entry, IfdKind kind, Pointers& pointers) const;

    const ByteSource& m_source;
    ByteOrder m_order;
    // The budget is shared by every IFD one reader reads, so it bounds the whole tree.
    uint64_t m_budget;
    std::vector<uint32_t> m_read;
};

bool isPointerTag(uint16_t tag)
{
    return tag == kTagExifIfd || tag == kTagGpsIfd || tag == kTagInteropIfd;
}

std::optional<uint32_t> TreeReader::pointerTarget(const IfdEntry& entry) const
{
    // A pointer must be a single LONG or IFD-typed value; any other form is ignored.
    if ((entry.type != kTypeLong && entry.type != kTypeIfd) || entry.count != 1)
        return std::nullopt;
    // The four bytes of a single LONG are the only bytes allowed here.
    const std::optional<std::vector<uint8_t>> value = readValue(m_source, entry, 4);
    if (!value)
        return std::nullopt;
    return loadU32(m_order, value->data());
}

void TreeReader::notePointer(const IfdEntry& entry, IfdKind kind, Pointers& pointers) const
{
    std::optional<uint32_t>* slot = nullptr;
    // Only IFD0 may point to the EXIF and GPS IFDs, and only the EXIF IFD may point to the
    // interoperability IFD; the same tag anywhere else is dropped.
    if (kind == IfdKind::Primary && entry.tag == kTagExifIfd)
        slot = &pointers.exif;
    else if (kind == IfdKind::Primary && entry.tag == kTagGpsIfd)
        slot = &pointers.gps;
    else if (kind == IfdKind::Exif && entry.tag == kTagInteropIfd)
        slot = &pointers.interop;
    // A slot is filled once: a malformed first pointer leaves it empty for a later entry of the
    // same tag, while a good one makes later entries ignored.
    if (slot && !*slot)
        *slot = pointerTarget(entry);
}

std::optional<ExifFields> TreeReader::readFields(uint32_t offset, IfdKind kind, const PrimaryTagFilter& keepPrimary,
                                                 Pointers& pointers)
{
    const std::optional<Ifd> ifd = readIfd(m_source, m_order, offset);
    if (!ifd)
        return std::nullopt;
    // There is one flag for each possible tag value (65536), so finding a duplicate needs no
    // search.
    std::vector<bool> seen(size_t(UINT16_MAX) + 1);
    ExifFields fields;
    for (const IfdEntry& entry : ifd->entries) {
        // Pointer tags never become fields, whichever IFD holds them.
        if (isPointerTag(entry.tag)) {
            notePointer(entry, kind, pointers);
            continue;
        }
        if (seen[entry.tag] || entry.type == kTypeIfd || typeSize(entry.type) == 0)
            continue;
        if (kind == IfdKind::Primary && !keepPrimary(entry.tag))
            continue;
        // seen is set before the budget and read checks, so if the first entry of a tag is too
        // large or unreadable, no later duplicate replaces it.
        seen[entry.tag] = true;
        const uint64_t cost = entry.valueSize + kFieldOverhead;
        // valueSize is also checked on its own, so a huge size whose sum with the overhead would
        // wrap is still refused. A 20-byte value costs 36.
        if (entry.valueSize > m_budget || cost > m_budget)
            continue;
        std::optional<std::vector<uint8_t>> value = readValue(m_source, entry, m_budget);
        if (!value)
            continue;
        // The budget is charged only once the value has been read.
        m_budget -= cost;
        fields.push_back({entry.tag, entry.type, entry.count, std::move(*value)});
    }
    return fields;
}

} // namespace

std::optional<ExifTree> readExifTree(const ByteSource& source, const PrimaryTagFilter& keepPrimary,
                                     uint64_t valueBudget)
{
    const std::optional<TiffHeader> header = readTiffHeader(source);
    if (!header)
        return std::nullopt;
    TreeReader reader(source, header->order, valueBudget);
    // IFD0 is claimed before it is read, so a pointer back to it is refused.
    reader.claim(header->firstIfd);
    Pointers pointers;
    std::optional<ExifFields> primary = reader.readFields(header->firstIfd, IfdKind::Primary, keepPrimary, pointers);
    if (!primary)
        return std::nullopt;

    ExifTree tree;
    tree.order = header->order;
    tree.primary = std::move(*primary);
    // The EXIF IFD is claimed before GPS, so when both point to the same offset, GPS is dropped.
    if (pointers.exif && reader.claim(*pointers.exif)) {
        Pointers inner;
        tree.exif = reader.readFields(*pointers.exif, IfdKind::Exif, keepPrimary, inner);
        // The interoperability IFD is read only when the EXIF IFD itself could be read.
        if (tree.exif && inner.interop && reader.claim(*inner.interop)) {
            Pointers none;
            // Pointers found in the interoperability and GPS IFDs are collected into none and
            // discarded.
            tree.interop = reader.readFields(*inner.interop, IfdKind::Interop, keepPrimary, none);
        }
    }
    if (pointers.gps && reader.claim(*pointers.gps)) {
        Pointers none;
        tree.gps = reader.readFields(*pointers.gps, IfdKind::Gps, keepPrimary, none);
    }
    // The tree is returned even when none of the sub-IFDs could be read.
    return tree;
}

ExifField* findField(ExifFields& fields, uint16_t tag)
{
    // When tags repeat, the first field with the tag is returned.
    const auto found = std::find_if(fields.begin(), fields.end(), [tag](const ExifField& f) { return f.tag == tag; });
    return found == fields.end() ? nullptr : &*found;
}

} // namespace core::metadata
