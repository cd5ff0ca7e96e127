// Building a folder's catalog: full builds, loads, refreshes, cancel, icons, shortcuts,
// saving and deleting the catalog, and the sameness of any number of workers.

#include "browser/browser_test_files.h"
#include "browser/catalog/catalog_store.h"
#include "browser/catalog/cell_maker.h"
#include "browser/catalog/mirune_doc.h"
#include "browser/recording_feedback.h"
#include "support/file_bytes.h"
#include "support/picture_builders.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace {

using namespace browser;
using browsertest::RecordingFeedback;
using browsertest::SquareIcons;

// Sets a file's modification time to a fixed second, so stamps differ for sure.
void setTime(const std::string& path, long seconds)
{
    timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

void writePhoto(const std::string& path, int w, int h, uint32_t seed)
{
    browsertest::writeColourJpeg(path, testpic::photoLike(w, h, seed));
}

class Building : public ::testing::Test {
protected:
    std::unique_ptr<CMiruneDoc> makeDoc(int workers = 1, bool ipd = true)
    {
        MiruneDocOptions options;
        options.decodeWorkers = workers;
        options.suppressProgress = ipd;
        return std::make_unique<CMiruneDoc>(feedback, icons, [] {}, options);
    }
    std::string folder() const { return dir.path().string(); }
    const FolderEntry* entry(const CMiruneDoc& doc, const std::string& name) const
    {
        for (const FolderEntry& e : doc.entries()->entries)
            if (e.name == name)
                return &e;
        return nullptr;
    }
    // A folder with pictures and other files, all stamped long ago.
    void fillFolder()
    {
        writePhoto(dir.file("a.jpg"), 640, 480, 1);
        writePhoto(dir.file("b.jpg"), 300, 400, 2);
        browsertest::writeGreyJpeg(dir.file("page.jpg"), 800, 1200, [](int x, int y) { return uint8_t(x ^ y); });
        testpic::writeFileBytes(dir.file("a.txt"), {'a'});
        testpic::writeFileBytes(dir.file("b.txt"), {'b'});
        ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0755), 0);
        for (const char* name : {"a.jpg", "b.jpg", "page.jpg", "a.txt", "b.txt"})
            setTime(dir.file(name), 1000000000);
    }

    testpic::TempDir dir;
    RecordingFeedback feedback;
    SquareIcons icons;
};

TEST_F(Building, FullBuildGivesEveryEntryItsImage)
{
    fillFolder();
    auto doc = makeDoc(1, false);
    ASSERT_EQ(doc->BuildCatalog(folder()), 1);
    ASSERT_TRUE(doc->entries());
    ASSERT_EQ(doc->entries()->count(), 6);
    EXPECT_TRUE(doc->dirty());
    // Folder icon, document icon, three thumbnails, one shared text icon.
    EXPECT_EQ(doc->largeList().count(), 6);
    EXPECT_EQ(doc->smallList().count(), 6);
    EXPECT_EQ(entry(*doc, "sub")->imageIndex(), 0);
    EXPECT_EQ(entry(*doc, "a.jpg")->imageIndex(), 2);
    EXPECT_EQ(entry(*doc, "a.txt")->imageIndex(), 3);
    EXPECT_EQ(entry(*doc, "b.jpg")->imageIndex(), 4);
    EXPECT_EQ(entry(*doc, "b.txt")->imageIndex(), 3);
    EXPECT_EQ(entry(*doc, "page.jpg")->imageIndex(), 5);
    for (const FolderEntry& e : doc->entries()->entries)
        EXPECT_TRUE(e.built()) << e.name;
    // More than two files: the progress dialog, one step an entry.
    EXPECT_EQ(feedback.ranges, std::vector<int>{6});
    EXPECT_EQ(feedback.steps.size(), 6u);
    EXPECT_EQ(feedback.closed, 1);
    EXPECT_EQ(feedback.cellsShown, 4);
    EXPECT_TRUE(feedback.messages.empty());
    // The grey page came through the reduction loader: its cell is grey.
    const uint8_t* cell = doc->largeList().pixels(5);
    EXPECT_EQ(cell[48 * 96 * 3 + 48 * 3], cell[48 * 96 * 3 + 48 * 3 + 1]);
}

TEST_F(Building, SecondVisitReadsTheCatalogAndMakesNothing)
{
    fillFolder();
    {
        auto doc = makeDoc();
        doc->setSaveCatalog(true);
        ASSERT_EQ(doc->BuildCatalog(folder()), 1);
        EXPECT_TRUE(doc->SaveModified());
        EXPECT_FALSE(doc->dirty());
    }
    ASSERT_TRUE(std::filesystem::exists(dir.file(".FolderInf")));
    auto doc = makeDoc(1, false);
    ASSERT_EQ(doc->BuildCatalog(folder()), 1);
    EXPECT_FALSE(doc->dirty());
    EXPECT_EQ(doc->largeList().count(), 6);
    EXPECT_EQ(icons.fileIconsAsked, 1); // only in the first visit
    EXPECT_TRUE(feedback.ranges.empty());
    EXPECT_EQ(entry(*doc, "b.txt")->imageIndex(), 3);
    EXPECT_TRUE(entry(*doc, "page.jpg")->built());
}

TEST_F(Building, TouchedFileGetsOneNewImageUntilTwentyTooManyForceAFullBuild)
{
    fillFolder();
    auto doc = makeDoc();
    ASSERT_EQ(doc->BuildCatalog(folder()), 1);
    ASSERT_EQ(doc->largeList().count(), 6);
    const int oldIndex = entry(*doc, "b.jpg")->imageIndex();
    for (int touch = 1; touch <= 21; ++touch) {
        setTime(dir.file("b.jpg"), 1000000000 + touch);
        ASSERT_EQ(doc->BuildCatalog(folder()), 1);
        EXPECT_EQ(doc->largeList().count(), 6 + touch);
        EXPECT_EQ(entry(*doc, "b.jpg")->imageIndex(), 5 + touch);
    }
    EXPECT_NE(oldIndex, entry(*doc, "b.jpg")->imageIndex());
    // 27 images for 6 entries: more than 20 beyond, so the next build starts afresh.
    ASSERT_EQ(doc->BuildCatalog(folder()), 1);
    EXPECT_EQ(doc->largeList().count(), 6);
    EXPECT_EQ(entry(*doc, "b.jpg")->imageIndex(), 4);
    // Nothing changed: the refresh makes nothing and leaves the list alone.
    const FolderEntryList* before = doc->entries();
    ASSERT_EQ(doc->BuildCatalog(folder()), 1);
    EXPECT_EQ(doc->entries(), before);
    EXPECT_EQ(doc->largeList().count(), 6);
}

TEST_F(Building, ShortcutsGetTheTargetsThumbnailWithTheMark)
{
    writePhoto(dir.file("photo.jpg"), 400, 300, 3);
    ASSERT_EQ(symlink("photo.jpg", dir.file("x.jpg.lnk").c_str()), 0);
    auto doc = makeDoc();
    ASSERT_EQ(doc->BuildCatalog(folder()), 1);
    auto checkMark = [&](const std::string& name, bool marked) {
        SCOPED_TRACE(name);
        const core::Picture cell = doc->largeList().cell(entry(*doc, name)->imageIndex());
        const core::Picture small = doc->smallList().cell(entry(*doc, name)->imageIndex());
        EXPECT_EQ(testpic::pixel(cell, 10, 95) == 0x010101u, marked);
        EXPECT_EQ(testpic::pixel(small, 10, 47) == 0x010101u, marked);
        EXPECT_EQ(testpic::pixel(cell, 0, 85) == 0x818181u, marked);
    };
    checkMark("x.jpg.lnk", true);
    checkMark("photo.jpg", false);
    // A shortcut that appears later gets its mark in the update too.
    ASSERT_EQ(symlink("photo.jpg", dir.file("y.jpg.lnk").c_str()), 0);
    ASSERT_EQ(doc->BuildCatalog(folder()), 1);
    checkMark("y.jpg.lnk", true);
    // The marked cells differ from the plain one only in the mark.
    const uint8_t* plain = doc->largeList().pixels(entry(*doc, "photo.jpg")->imageIndex());
    const uint8_t* marked = doc->largeList().pixels(entry(*doc, "y.jpg.lnk")->imageIndex());
    EXPECT_EQ(std::memcmp(plain + 11 * 3, marked + 11 * 3, 96 * 3 - 11 * 3), 0);
}

TEST_F(Building, CancelLeavesTheRestUnbuiltAndTheNextRefreshMakesThem)
{
    fillFolder();
    feedback.cancelAfterSteps = 2;
    auto doc = makeDoc(2, false);
    ASSERT_EQ(doc->BuildCatalog(folder()), 1);
    ASSERT_EQ(doc->entries()->count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(doc->entries()->entries[size_t(i)].built(), i < 2) << i;
    EXPECT_EQ(doc->largeList().count(), 3); // two icons and the first thumbnail (sub, a.jpg)
    feedback.cancelAfterSteps = -1;
    ASSERT_EQ(doc->BuildCatalog(folder()), 1);
    for (const FolderEntry& e : doc->entries()->entries)
        EXPECT_TRUE(e.built()) << e.name;
    EXPECT_EQ(doc->largeList().count(), 6);
}

TEST_F(Building, SharedAndOwnIcons)
{
    for (const char* name : {"a.txt", "b.txt", "a.exe", "b.exe", "c.TXT", "noext", "dot."})
        testpic::writeFileBytes(dir.file(name), {1});
    auto doc = makeDoc();
    ASSERT_EQ(doc->BuildCatalog(folder()), 1);
    EXPECT_EQ(entry(*doc, "a.txt")->imageIndex(), entry(*doc, "b.txt")->imageIndex());
    EXPECT_EQ(entry(*doc, "a.txt")->imageIndex(), entry(*doc, "c.TXT")->imageIndex());
    EXPECT_NE(entry(*doc, "a.exe")->imageIndex(), entry(*doc, "b.exe")->imageIndex());
    EXPECT_EQ(entry(*doc, "dot.")->imageIndex(), 1);
    // Icons: a.exe, b.exe, noext, TXT.
    EXPECT_EQ(doc->largeList().count(), 2 + 4);
    int slot = 0;
    EXPECT_EQ(doc->extDB().LookupExt("TXT", &slot), entry(*doc, "a.txt")->imageIndex());
    EXPECT_EQ(doc->extDB().LookupExt("EXE", &slot), CExtDB::kNotPresent);
}

TEST_F(Building, PictureNoLoaderReadsFallsBackToTheIconAfterTheMessage)
{
    testpic::writeFileBytes(dir.file("bad.jpg"), {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'g'});
    testpic::writeFileBytes(dir.file("other.jpg"), {'x'});
    auto doc = makeDoc();
    ASSERT_EQ(doc->BuildCatalog(folder()), 1);
    EXPECT_EQ(feedback.messages.size(), 2u);
    EXPECT_EQ(entry(*doc, "bad.jpg")->imageIndex(), entry(*doc, "other.jpg")->imageIndex());
    EXPECT_EQ(entry(*doc, "bad.jpg")->imageIndex(), 2);
}

TEST_F(Building, SavingOffOrAnEmptyFolderDeletesTheCatalog)
{
    fillFolder();
    auto doc = makeDoc();
    doc->setSaveCatalog(true);
    ASSERT_EQ(doc->BuildCatalog(folder()), 1);
    doc->SaveModified();
    ASSERT_TRUE(std::filesystem::exists(dir.file(".FolderInf")));
    doc->ToggleCatalogSave(); // off: the catalog goes
    EXPECT_FALSE(doc->saveCatalog());
    EXPECT_FALSE(std::filesystem::exists(dir.file(".FolderInf")));

    testpic::TempDir empty;
    testpic::writeFileBytes(empty.file(".FolderInf"), {1, 2, 3});
    auto other = makeDoc();
    other->setSaveCatalog(true);
    ASSERT_EQ(other->BuildCatalog(empty.path().string()), 1);
    EXPECT_EQ(other->entries()->count(), 0);
    other->SaveModified();
    EXPECT_FALSE(std::filesystem::exists(empty.file(".FolderInf")));
}

// A refresh that only loses entries makes no thumbnail, yet the saved catalog must lose
// them too: a file deleted by another program, removed from the folder's catalog.
TEST_F(Building, ARefreshThatOnlyDropsEntriesIsSaved)
{
    fillFolder();
    auto doc = makeDoc();
    doc->setSaveCatalog(true);
    ASSERT_EQ(doc->BuildCatalog(folder()), 1);
    doc->SaveModified();
    ASSERT_TRUE(std::filesystem::remove(dir.file("b.jpg")));
    ASSERT_EQ(doc->BuildCatalog(folder()), 1);
    EXPECT_TRUE(doc->dirty());
    doc->SaveModified();
    orvik::CGzpack packer;
    const auto read = ReadCatalogFile(packer, dir.file(".FolderInf"));
    ASSERT_TRUE(read);
    std::vector<std::string> names;
    for (const FolderEntry& e : read->entries.entries)
        names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"sub", "a.jpg", "a.txt", "b.txt", "page.jpg"}));
}

TEST_F(Building, SortedCopyIsSavedAfterARenameAndTheListStaysAsItIs)
{
    fillFolder();
    auto doc = makeDoc();
    doc->setSaveCatalog(true);
    ASSERT_EQ(doc->BuildCatalog(folder()), 1);
    // The view renamed "a.jpg" in place: the list is out of order now.
    ASSERT_EQ(doc->entries()->entries[1].name, "a.jpg");
    doc->entries()->entries[1].name = "z.jpg";
    doc->SaveSortedCatalog();
    EXPECT_EQ(doc->entries()->entries[1].name, "z.jpg");
    orvik::CGzpack packer;
    const auto read = ReadCatalogFile(packer, dir.file(".FolderInf"));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->entries.count(), 6);
    EXPECT_EQ(read->entries.entries[5].name, "z.jpg");
    EXPECT_EQ(read->entries.entries[5].imageIndex(), 2);
}

TEST_F(Building, ForeignOrDamagedCatalogIsRebuiltAndReplaced)
{
    fillFolder();
    orvik::CGzpack packer;
    const std::vector<uint8_t> foreign = {0x30, 0x42, 0x21, 0x02, 0, 0, 0, 0};
    ASSERT_EQ(packer.GzSave("", foreign.size(), foreign.data(), dir.file(".FolderInf").c_str()), 0);
    auto doc = makeDoc();
    doc->setSaveCatalog(true);
    ASSERT_EQ(doc->BuildCatalog(folder()), 1);
    EXPECT_TRUE(doc->dirty());
    EXPECT_EQ(doc->largeList().count(), 6);
    doc->SaveModified();
    auto read = ReadCatalogFile(packer, dir.file(".FolderInf"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->entries.count(), 6);

    // Cut short: the next visit builds afresh instead.
    std::vector<uint8_t> bytes = testpic::readFileBytes(dir.file(".FolderInf"));
    bytes.resize(bytes.size() / 2);
    testpic::writeFileBytes(dir.file(".FolderInf"), bytes);
    auto again = makeDoc();
    ASSERT_EQ(again->BuildCatalog(folder()), 1);
    EXPECT_TRUE(again->dirty());
    EXPECT_EQ(again->largeList().count(), 6);
}

TEST_F(Building, OneWorkerAndManyMakeTheSameCatalog)
{
    for (int i = 0; i < 12; ++i) {
        const std::string name = "p" + std::to_string(i) + (i % 4 == 3 ? ".txt" : ".jpg");
        if (i % 4 == 3)
            testpic::writeFileBytes(dir.file(name), {1});
        else if (i % 4 == 2)
            browsertest::writeGreyJpeg(dir.file(name), 500 + 37 * i, 420, [i](int x, int y) { return uint8_t(x * i + y); });
        else
            writePhoto(dir.file(name), 200 + 90 * i, 700 - 30 * i, uint32_t(i));
        setTime(dir.file(name), 1000000000);
    }
    std::vector<uint8_t> catalogs[3];
    const int workers[3] = {1, 2, 5};
    for (int k = 0; k < 3; ++k) {
        auto doc = makeDoc(workers[k]);
        ASSERT_EQ(doc->BuildCatalog(folder()), 1);
        catalogs[k] = EncodeCatalog(*doc->entries(), doc->largeList(), doc->smallList(), doc->extDB());
    }
    EXPECT_EQ(catalogs[0], catalogs[1]);
    EXPECT_EQ(catalogs[0], catalogs[2]);
}

TEST_F(Building, ProgressOnlyForMoreThanTwoAndNeverUnderIpd)
{
    writePhoto(dir.file("a.jpg"), 300, 200, 1);
    writePhoto(dir.file("b.jpg"), 300, 200, 2);
    auto doc = makeDoc(1, false);
    ASSERT_EQ(doc->BuildCatalog(folder()), 1);
    EXPECT_TRUE(feedback.ranges.empty()); // two files only
    for (const char* name : {"c.jpg", "d.jpg", "e.jpg"})
        writePhoto(dir.file(name), 300, 200, 5);
    auto ipd = makeDoc(1, true);
    ASSERT_EQ(ipd->BuildCatalog(folder()), 1);
    EXPECT_TRUE(feedback.ranges.empty());
    ASSERT_EQ(doc->BuildCatalog(folder()), 1); // an update of three
    EXPECT_EQ(feedback.ranges, std::vector<int>{5});
    // The rebuild command shows it even under "/ipd".
    ASSERT_EQ(ipd->RebuildCatalog(), 1);
    EXPECT_EQ(feedback.ranges.size(), 2u);
}

TEST_F(Building, AFolderThatCannotBeListedGivesZeroAndTheSystemsMessage)
{
    auto doc = makeDoc();
    EXPECT_EQ(doc->BuildCatalog(dir.file("missing")), 0);
    EXPECT_EQ(feedback.messages, std::vector<std::string>{"No such file or directory"});
    EXPECT_FALSE(doc->building());
}

} // namespace
