// Entries, picture names, stamps, listing a folder and comparing listings.

#include "browser/catalog/compare_listings.h"
#include "browser/catalog/folder_entry.h"
#include "browser/catalog/list_folder.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace browser;

// Each case pairs a name with whether IsPictureName accepts it. Extensions match in any case, and
// a trailing .lnk is looked through to the name before it. A name made only of an extension, such
// as .gif, counts, while a bare jpg, a lone trailing dot or f.tiff do not.
TEST(FolderEntry, PictureNames)
{
    const struct {
        const char* name;
        bool picture;
    } cases[] = {
        {"a.jpg", true},        {"A.JPEG", true},   {"b.Bmz", true},   {"c.dvd", true},
        {"d.psd", true},        {"e.tif", true},    {"f.tiff", false}, {"g.png", true},
        {"a.jpg.lnk", true},    {"a.jpg.LNK", true}, {"a.lnk", false}, {"jpg", false},
        {"a.txt", false},       {".gif", true},     {"x.", false},     {"写真.JPG", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsPictureName(c.name), c.picture);
    }
}

// The stamp is the 64-bit file time shifted right by 13 and cut to 32 bits, so 0x2000 in the low
// word gives 1. In the last case the high word's low 13 bits land on top of the low word's upper
// 19 bits.
TEST(FolderEntry, StampIsBitsThirteenToFortyFourOfTheFileTime)
{
    EXPECT_EQ(StampOf(core::FileTime{0x00002000, 0}), 1u);
    EXPECT_EQ(StampOf(core::FileTime{0xFFFFE000, 0x00001FFF}), 0xFFFFFFFFu);
    EXPECT_EQ(StampOf(core::FileTime{0x12345678, 0x9ABCDEF0}), (0x9ABCDEF0u << 19) | (0x12345678u >> 13));
}

// The expected order puts folders first, then files, each in byte order, so C.png comes before
// a.txt. A link to a folder counts as a folder only when its name lacks .lnk. The .FolderInf file
// and its temporary sibling are left out, and every listed entry starts marked built.
TEST(ListFolder, FoldersFirstCatalogSkippedShortcutsAsFiles)
{
    testpic::TempDir dir;
    for (const char* name : {"b.jpg", "a.txt", "C.png", ".FolderInf", ".FolderInf.tmpAB12cd"})
        testpic::writeFileBytes(dir.file(name), {1});
    ASSERT_EQ(mkdir(dir.file("zfolder").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("sub/.FolderInf").c_str(), 0755), 0);
    ASSERT_EQ(symlink("b.jpg", dir.file("pic.jpg.lnk").c_str()), 0);
    ASSERT_EQ(symlink("zfolder", dir.file("folder.lnk").c_str()), 0);
    ASSERT_EQ(symlink("zfolder", dir.file("linked").c_str()), 0);

    std::vector<std::string> messages;
    const auto list = ListFolder(dir.path().string(), [&](std::string_view t) { messages.emplace_back(t); });
    ASSERT_TRUE(list);
    EXPECT_TRUE(messages.empty());
    std::vector<std::pair<std::string, uint32_t>> got;
    for (const FolderEntry& e : list->entries)
        got.emplace_back(e.name, e.flags);
    const std::vector<std::pair<std::string, uint32_t>> expected = {
        {"linked", ENTRY_BUILT | ENTRY_FOLDER},  {"sub", ENTRY_BUILT | ENTRY_FOLDER},
        {"zfolder", ENTRY_BUILT | ENTRY_FOLDER}, {"C.png", ENTRY_BUILT | ENTRY_PICTURE},
        {"a.txt", ENTRY_BUILT},                  {"b.jpg", ENTRY_BUILT | ENTRY_PICTURE},
        {"folder.lnk", ENTRY_BUILT},             {"pic.jpg.lnk", ENTRY_BUILT | ENTRY_PICTURE},
    };
    EXPECT_EQ(got, expected);

    const auto inner = ListFolder(dir.file("sub"), {});
    ASSERT_TRUE(inner);
    ASSERT_EQ(inner->count(), 1);
    EXPECT_EQ(inner->entries[0].name, ".FolderInf"); // a folder of that name is listed

    // A folder that cannot be opened yields no list, and the system's error text goes to the
    // message callback.
    const auto missing = ListFolder(dir.file("nowhere"), [&](std::string_view t) { messages.emplace_back(t); });
    EXPECT_FALSE(missing);
    EXPECT_EQ(messages, std::vector<std::string>{"No such file or directory"});
}

// Entries are given as flags, stamp and name; flag bits beyond the named ones carry the index that
// imageIndex() returns, as the last checks show.
FolderEntryList listOf(std::initializer_list<FolderEntry> entries)
{
    FolderEntryList list;
    list.entries = entries;
    return list;
}

// Traced: a.jpg matches on folder bit, name and stamp, so it takes the stored flags with index 7.
// dir and b.jpg differ in stamp, so both sides lose ENTRY_BUILT. c.jpg matches an unbuilt stored
// entry and ends with ENTRY_PICTURE alone. new.txt has no partner and is cleared to 0, and the
// unmatched gone.txt loses its built mark.
TEST(CompareListings, MatchesByFolderBitNameAndStamp)
{
    FolderEntryList stored = listOf({
        {ENTRY_BUILT | ENTRY_FOLDER, 5, "dir"},
        {ENTRY_BUILT | ENTRY_PICTURE | 7, 10, "a.jpg"},
        {ENTRY_BUILT | ENTRY_PICTURE | 8, 11, "b.jpg"},
        {ENTRY_PICTURE | 9, 12, "c.jpg"},  // stored unbuilt
        {ENTRY_BUILT | 3, 13, "gone.txt"},
    });
    FolderEntryList fresh = listOf({
        {ENTRY_BUILT | ENTRY_FOLDER, 99, "dir"},     // folders: stamp differs
        {ENTRY_BUILT | ENTRY_PICTURE, 10, "a.jpg"},  // unchanged
        {ENTRY_BUILT | ENTRY_PICTURE, 20, "b.jpg"},  // touched
        {ENTRY_BUILT | ENTRY_PICTURE, 12, "c.jpg"},
        {ENTRY_BUILT, 1, "new.txt"},
    });
    EXPECT_FALSE(CompareListings(fresh, stored));
    EXPECT_EQ(fresh.entries[0].flags, ENTRY_FOLDER);
    EXPECT_EQ(fresh.entries[1].flags, ENTRY_BUILT | ENTRY_PICTURE | 7);
    EXPECT_EQ(fresh.entries[2].flags, ENTRY_PICTURE);
    EXPECT_EQ(fresh.entries[3].flags, ENTRY_PICTURE);
    EXPECT_EQ(fresh.entries[4].flags, 0u);
    EXPECT_FALSE(stored.entries[0].built());
    EXPECT_TRUE(stored.entries[1].built());
    EXPECT_FALSE(stored.entries[2].built());
    EXPECT_FALSE(stored.entries[4].built());

    FolderEntryList same = listOf({{ENTRY_BUILT | ENTRY_PICTURE, 10, "a.jpg"}});
    FolderEntryList again = listOf({{ENTRY_BUILT | ENTRY_PICTURE | 4, 10, "a.jpg"}});
    EXPECT_TRUE(CompareListings(same, again));
    EXPECT_EQ(same.entries[0].imageIndex(), 4);

    // A file and a folder of one name are different items.
    FolderEntryList asFolder = listOf({{ENTRY_BUILT | ENTRY_FOLDER, 10, "x"}});
    FolderEntryList asFile = listOf({{ENTRY_BUILT | 4, 10, "x"}});
    EXPECT_FALSE(CompareListings(asFolder, asFile));
    EXPECT_FALSE(asFolder.entries[0].built());
}

} // namespace
