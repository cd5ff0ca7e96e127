// The catalog's stream: written as the format says, read back whole, and refused whenever
// any part of it is damaged.

#include "browser/catalog/catalog_stream.h"
#include "core/dib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using namespace browser;

// The memset fills the whole cell only if its rows lie back to back at 3 bytes a pixel. For sides
// 96 and 48 a row is 288 or 144 bytes, both multiples of 4, so rows carry no padding.
core::Picture solidCell(int side, uint8_t level)
{
    core::Picture cell = whiteCell(side);
    auto dib = core::mutableDib(cell);
    std::memset(dib->row(0), level, size_t(side) * side * 3);
    return cell;
}

// Holds four entries, four cells in each list and an extension table. Each image index has its own
// fill level, so a cell read back from the wrong place shows a different byte.
struct Sample {
    FolderEntryList entries;
    ImageList large{96};
    ImageList small{48};
    CExtDB ext;

    Sample()
    {
        // Names are kept in ascending order, as the decoder refuses them otherwise. The low bits
        // of the flags (2, 3) act as image indices: index 4 is refused once the lists hold four
        // cells.
        entries.entries = {{ENTRY_BUILT | ENTRY_FOLDER, 1, "dir"},
                           {ENTRY_BUILT | ENTRY_PICTURE | 2, 77, "a.jpg"},
                           {ENTRY_PICTURE, 78, "b.jpg"},
                           {ENTRY_BUILT | 3, 79, "c.txt"}};
        for (uint8_t level : {10, 20, 30, 40}) {
            large.add(solidCell(96, level));
            small.add(solidCell(48, level));
        }
        // The table must be allocated first; registering into an unallocated table does nothing.
        ext.AllocateOrClear();
        ext.RegisterName("c.txt", 3, CExtDB::kLookUpSlot);
    }
    std::vector<uint8_t> bytes() const { return EncodeCatalog(entries, large, small, ext); }
};

TEST(CatalogStream, LayoutAndRoundTrip)
{
    const Sample s;
    const std::vector<uint8_t> bytes = s.bytes();
    ASSERT_GE(bytes.size(), 8u);
    // The magic is stored little-endian, so its low byte 0x31 comes first in the stream.
    EXPECT_EQ(core::readLe32(bytes.data()), 0x02214231u);
    EXPECT_EQ(bytes[0], 0x31);
    EXPECT_EQ(core::readLe32(bytes.data() + 4), 4u);
    // First entry: flags, stamp, length with the NUL, the name.
    EXPECT_EQ(core::readLe32(bytes.data() + 8), ENTRY_BUILT | ENTRY_FOLDER);
    EXPECT_EQ(core::readLe32(bytes.data() + 12), 1u);
    // The length is 4 for "dir": three letters plus the NUL.
    EXPECT_EQ(core::readLe32(bytes.data() + 16), 4u);
    EXPECT_EQ(std::memcmp(bytes.data() + 20, "dir", 4), 0);
    // Each entry has a 12-byte header and its name with the NUL: "dir" takes 4 bytes, and each of
    // the three 5-letter names takes 6, giving 48 + 22 = 70.
    const size_t entryBytes = 4 * 12 + 4 + 6 + 6 + 6;
    // The parts are an 8-byte header, 70 entry bytes, two 12-byte list headers, four cells of
    // 27648 and 6912 bytes, and the 13604-byte table: 8 + 70 + 24 + 138240 + 13604 = 151946.
    const size_t expected = 8 + entryBytes + 2 * 12 + 4 * (96 * 96 * 3 + 48 * 48 * 3) + 13604;
    EXPECT_EQ(bytes.size(), expected);
    // The extension table ends the stream, as in memory.
    EXPECT_EQ(std::memcmp(bytes.data() + bytes.size() - 13604, s.ext.block().data(), 13604), 0);

    const auto back = DecodeCatalog(bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->entries.count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(back->entries.entries[size_t(i)].flags, s.entries.entries[size_t(i)].flags);
        EXPECT_EQ(back->entries.entries[size_t(i)].stamp, s.entries.entries[size_t(i)].stamp);
        EXPECT_EQ(back->entries.entries[size_t(i)].name, s.entries.entries[size_t(i)].name);
    }
    ASSERT_EQ(back->large.count(), 4);
    EXPECT_EQ(back->large.pixels(3)[0], 40);
    EXPECT_EQ(back->small.pixels(2)[48 * 48 * 3 - 1], 30);
    int slot = 0;
    // "d.TXT" was never registered; it finds 3 through its extension, matched without regard to
    // case, which c.txt registered.
    EXPECT_EQ(back->extDB.LookupName("d.TXT", &slot), 3);
    // Re-encoding what was decoded must give the same bytes, so nothing is lost or normalised on
    // the way.
    EXPECT_EQ(EncodeCatalog(back->entries, back->large, back->small, back->extDB), bytes);
}

TEST(CatalogStream, DamageOfEveryKindIsRefused)
{
    const Sample s;
    const std::vector<uint8_t> good = s.bytes();
    // The large list header starts at 8 + 70 = 78; the small one follows its 12-byte header and
    // four 27648-byte cells, at 110682.
    const size_t largeAt = 8 + 4 * 12 + 4 + 6 + 6 + 6;
    const size_t smallAt = largeAt + 12 + 4 * 96 * 96 * 3;
    const size_t extAt = good.size() - 13604;
    using Damage = std::function<void(std::vector<uint8_t>&)>;
    // The offsets below follow the entry layout. Entry 0's flags are at 8, its length at 16 and
    // "dir\0" at 20..23; entry 1's flags are at 24 and its name at 36. A list header keeps the
    // cell side at +4 and the count at +8.
    const struct {
        const char* what;
        Damage damage;
    } cases[] = {
        {"foreign magic", [](auto& b) { b[0] = 0x30; }},
        {"count above 3000", [](auto& b) { core::writeLe32(b.data() + 4, 3001); }},
        {"count beyond the entries", [](auto& b) { core::writeLe32(b.data() + 4, 5); }},
        {"huge name length", [](auto& b) { core::writeLe32(b.data() + 16, 0xFFFFFFF0u); }},
        {"name without its NUL", [](auto& b) { b[23] = 'x'; }},
        {"name with a slash", [](auto& b) { b[21] = '/'; }},
        {"unknown flag bits", [](auto& b) { core::writeLe32(b.data() + 8, ENTRY_BUILT | ENTRY_FOLDER | 0x100000); }},
        {"entries out of order", [](auto& b) { b[36] = 'z'; }},
        {"image index past the lists", [=](auto& b) { core::writeLe32(b.data() + 24, ENTRY_BUILT | ENTRY_PICTURE | 4); }},
        {"large list of another size", [=](auto& b) { core::writeLe32(b.data() + largeAt + 4, 48); }},
        {"large list longer than the stream", [=](auto& b) { core::writeLe32(b.data() + largeAt + 8, 3020); }},
        {"large list beyond any catalog", [=](auto& b) { core::writeLe32(b.data() + largeAt + 8, 0x10000000); }},
        {"small list one short", [=](auto& b) { core::writeLe32(b.data() + smallAt + 8, 3); }},
        {"extension table cut short", [](auto& b) { b.pop_back(); }},
        {"bytes after the table", [](auto& b) { b.push_back(0); }},
        {"extension index past the lists", [=](auto& b) {
             // The table is a 4-byte header and then 34-byte slots; a nonzero first key byte marks
             // a used slot. Index 9 is written into its 16-bit index at +32, past the four cells.
             for (size_t i = extAt + 4; i < b.size(); i += 34) {
                 if (b[i]) core::writeLe16(b.data() + i + 32, 9);
             }
         }},
        {"cut after the entries", [=](auto& b) { b.resize(largeAt); }},
        {"empty", [](auto& b) { b.clear(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages a fresh copy, so one case's damage never reaches the next.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        EXPECT_FALSE(DecodeCatalog(bytes));
    }
}

} // namespace
