// Writing an EXIF tree as one self-contained block with offsets of its own.
#include "core/metadata/exif_tree.h"

#include <algorithm>
#include <cstring>

namespace core::metadata {

namespace {

// The TIFF header: two byte-order bytes, the number 42, and IFD0's four-byte offset.
constexpr uint64_t kHeaderSize = 8;
// Each entry holds a tag (2 bytes), a type (2), a count (4), and the value or its offset (4).
constexpr uint64_t kEntrySize = 12;
// An IFD's entry count is stored in 16 bits.
constexpr size_t kMaxEntries = UINT16_MAX;

// Odd sizes gain one pad byte, so 5 becomes 6 and 6 stays 6, keeping each following value on an
// even offset.
uint64_t evenSize(uint64_t size) { return size + (size & 1); }

// One IFD as it is written: its fields in tag order, the IFD pointers among them.
struct IfdImage {
    ExifFields fields;
    uint64_t offset = 0;

    // The size must match emit's layout exactly: the count, the entries, the next-IFD offset, then
    // each value over 4 bytes padded to even. For example, three fields with values of 10 and 7
    // bytes give 2+36+4+10+8 = 60.
    uint64_t size() const
    {
        uint64_t bytes = 2 + kEntrySize * fields.size() + 4;
        for (const ExifField& field : fields)
            if (field.value.size() > 4)
                bytes += evenSize(field.value.size());
        return bytes;
    }
};

// A placeholder LONG with four zero bytes; setPointer fills in the real offset once the layout is
// known.
ExifField pointerField(uint16_t tag) { return {tag, kTypeLong, 1, std::vector<uint8_t>(4)}; }

IfdImage imageOf(const ExifFields& fields, std::initializer_list<std::pair<uint16_t, bool>> pointers)
{
    IfdImage image{fields};
    for (const auto& [tag, present] : pointers)
        if (present)
            image.fields.push_back(pointerField(tag));
    // The stable sort merges the added pointer fields into tag order while keeping fields of equal
    // tag in their given order.
    std::stable_sort(image.fields.begin(), image.fields.end(),
                     [](const ExifField& a, const ExifField& b) { return a.tag < b.tag; });
    return image;
}

// The offset is stored as 32 bits; writeExifTree has already refused any layout past UINT32_MAX.
void setPointer(ByteOrder order, IfdImage& image, uint16_t tag, uint64_t target)
{
    if (ExifField* field = findField(image.fields, tag))
        storeU32(order, uint32_t(target), field->value.data());
}

// Values of up to 4 bytes go into the entry's own slot. Longer ones go, in field order, into the
// value area after the next-IFD offset, and the entry stores their offset. This relies on the
// block being zero-filled and sized from size().
void emit(ByteOrder order, const IfdImage& image, std::vector<uint8_t>& block)
{
    uint8_t* at = block.data() + image.offset;
    // The value area starts right after the four-byte next-IFD offset, which is left as the
    // block's zeros.
    uint64_t valueAt = image.offset + 2 + kEntrySize * image.fields.size() + 4;
    storeU16(order, uint16_t(image.fields.size()), at);
    at += 2;
    for (const ExifField& field : image.fields) {
        storeU16(order, field.tag, at);
        storeU16(order, field.type, at + 2);
        storeU32(order, field.count, at + 4);
        if (field.value.size() <= 4) {
            std::copy(field.value.begin(), field.value.end(), at + 8);
        } else {
            storeU32(order, uint32_t(valueAt), at + 8);
            std::copy(field.value.begin(), field.value.end(), block.begin() + ptrdiff_t(valueAt));
            valueAt += evenSize(field.value.size());
        }
        at += kEntrySize;
    }
    // the next IFD's offset stays 0: no thumbnail follows
}

} // namespace

std::vector<uint8_t> writeExifTree(const ExifTree& tree, uint64_t maxBytes)
{
    // IFD0 gets pointer placeholders only for the sub-IFDs that are present.
    IfdImage primary = imageOf(tree.primary, {{kTagExifIfd, tree.exif.has_value()}, {kTagGpsIfd, tree.gps.has_value()}});
    std::optional<IfdImage> exif, interop, gps;
    if (tree.exif)
        exif = imageOf(*tree.exif, {{kTagInteropIfd, tree.interop.has_value()}});
    // The interop IFD is written only with an EXIF IFD, since its pointer lives there.
    if (tree.exif && tree.interop)
        interop = imageOf(*tree.interop, {});
    if (tree.gps)
        gps = imageOf(*tree.gps, {});

    // IFD0, then the EXIF IFD and the one inside it, then GPS: each IFD and value on an
    // even offset, since every IFD's size is even.
    uint64_t end = kHeaderSize;
    // Offsets are handed out in writing order. For example, IFD0 at 8 with a size of 60 puts the
    // EXIF IFD at 68.
    for (IfdImage* image : {&primary, exif ? &*exif : nullptr, interop ? &*interop : nullptr, gps ? &*gps : nullptr}) {
        if (!image)
            continue;
        if (image->fields.size() > kMaxEntries)
            return {};
        image->offset = end;
        end += image->size();
        // The bound is checked after each IFD, so every offset cast to 32 bits fits. A maxBytes
        // below 8 plus IFD0's size always gives an empty result.
        if (end > maxBytes || end > UINT32_MAX)
            return {};
    }
    // Pointers are set only after every offset is known and before emit, which copies the field
    // values as they stand.
    if (exif) {
        setPointer(tree.order, primary, kTagExifIfd, exif->offset);
        if (interop)
            setPointer(tree.order, *exif, kTagInteropIfd, interop->offset);
    }
    if (gps)
        setPointer(tree.order, primary, kTagGpsIfd, gps->offset);

    // Zero fill supplies the pad bytes, the unused bytes of inline values, and each next-IFD
    // offset.
    std::vector<uint8_t> block(size_t(end), 0);
    const bool little = tree.order == ByteOrder::Little;
    // "II" marks little-endian order and "MM" big-endian.
    std::memcpy(block.data(), little ? "II" : "MM", 2);
    storeU16(tree.order, 42, &block[2]);
    // IFD0 is placed directly after the header, where the layout loop began.
    storeU32(tree.order, uint32_t(kHeaderSize), &block[4]);
    for (const IfdImage* image : {&primary, exif ? &*exif : nullptr, interop ? &*interop : nullptr, gps ? &*gps : nullptr})
        if (image)
            emit(tree.order, *image, block);
    return block;
}

} // namespace core::metadata
