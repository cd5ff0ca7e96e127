#include "core/listing/picture_file_list.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <cstring>
#include <fstream>

namespace {

struct Messages {
    std::vector<std::string> shown;
    std::function<void(std::string_view)> reporter()
    {
        return [this](std::string_view text) { shown.emplace_back(text); };
    }
};

void touch(const testpic::TempDir& dir, const std::string& name, size_t bytes = 0)
{
    std::ofstream(dir.file(name), std::ios::binary) << std::string(bytes, 'x');
}

std::vector<std::string> namesOf(const core::PictureFileList& list)
{
    std::vector<std::string> names;
    for (const auto& e : list.entries)
        names.push_back(e.name);
    return names;
}

TEST(ListPictureFiles, ListsPictureFilesOnlyInByteOrder)
{
    testpic::TempDir dir;
    for (const char* name : {"alpha.jpg", "Zeta.jpg", "x.jpeg.txt", "x.txt.JPEG", "b.Png", "noext",
                             "c.psd", "c.ps", "\xC3\xA9t\xC3\xA9.gif", "a.tif", "a.tiff", "ab.bmp", "a.bmp"})
        touch(dir, name);
    std::filesystem::create_directory(dir.path() / "folder.jpg");

    Messages messages;
    const auto list = core::ListPictureFiles(dir.path().string(), messages.reporter());
    ASSERT_TRUE(list);
    EXPECT_TRUE(messages.shown.empty());
    // Upper case before lower case, and the UTF-8 name (bytes over 0x7F) last.
    EXPECT_EQ(namesOf(*list), (std::vector<std::string>{"Zeta.jpg", "a.bmp", "a.tif", "ab.bmp", "alpha.jpg",
                                                        "b.Png", "c.psd", "x.txt.JPEG", "\xC3\xA9t\xC3\xA9.gif"}));
    EXPECT_EQ(list->count(), 9);
}

TEST(ListPictureFiles, KeepsFlagsSizeAndModificationTime)
{
    testpic::TempDir dir;
    touch(dir, "p.png", 1234);
    // 2001-09-09 01:46:40.5 UTC.
    const timeval times[2] = {{1000000000, 500000}, {1000000000, 500000}};
    ASSERT_EQ(utimes(dir.file("p.png").c_str(), times), 0);

    const auto list = core::ListPictureFiles(dir.path().string(), {});
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 1);
    const core::PictureFileEntry& e = list->entries[0];
    EXPECT_EQ(e.flags, 0xA0000000u);
    EXPECT_EQ(e.size, 1234u);
    // (1000000000 s + 11644473600 s from 1601) x 10^7 + 0.5 s.
    EXPECT_EQ(e.time.value(), 126444736000000000ull + 5000000ull);
    EXPECT_EQ(e.time.low, uint32_t(e.time.value()));
}

TEST(ListPictureFiles, StopsAtThreeThousandFiles)
{
    testpic::TempDir dir;
    for (int i = 0; i < 3005; ++i)
        touch(dir, std::to_string(i) + ".bmp");
    const auto list = core::ListPictureFiles(dir.path().string(), {});
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 3000);
    for (int i = 1; i < list->count(); ++i)
        ASSERT_TRUE(core::listOrderLess(list->entries[size_t(i - 1)], list->entries[size_t(i)]));
}

TEST(ListPictureFiles, AFolderThatCannotBeOpenedIsToldWithTheSystemText)
{
    testpic::TempDir dir;
    touch(dir, "file.jpg");
    for (const std::string& folder : {dir.file("missing"), dir.file("file.jpg")}) {
        SCOPED_TRACE(folder);
        Messages messages;
        errno = 0;
        EXPECT_FALSE(core::ListPictureFiles(folder, messages.reporter()));
        ASSERT_EQ(messages.shown.size(), 1u);
        const int expectedErrno = folder.ends_with("missing") ? ENOENT : ENOTDIR;
        EXPECT_EQ(messages.shown[0], std::strerror(expectedErrno));
    }
}

TEST(ListPictureFiles, LeavesTheCurrentFolderAlone)
{
    testpic::TempDir dir;
    const auto before = std::filesystem::current_path();
    auto list = core::ListPictureFiles(dir.path().string(), {});
    EXPECT_TRUE(list);
    EXPECT_EQ(std::filesystem::current_path(), before);
    core::FreePictureFileList(list);
    EXPECT_FALSE(list);
    core::FreePictureFileList(list); // a null list is ignored
}

TEST(ListOrder, FoldersFirstThenUnsignedBytesShorterPrefixFirst)
{
    constexpr uint32_t file = 0xA0000000u, folder = 0xA0000000u | 0x40000000u;
    struct Case {
        uint32_t fa;
        const char* a;
        uint32_t fb;
        const char* b;
        bool less;
    };
    for (const Case c : {Case{file, "Zeta", file, "alpha", true}, Case{file, "ab", file, "abc", true},
                         Case{file, "abc", file, "ab", false}, Case{file, "a", file, "a", false},
                         Case{file, "z", folder, "a", false}, Case{folder, "z", file, "a", true},
                         Case{file, "\x7F", file, "\x80", true}, Case{file, "", file, "a", true}}) {
        SCOPED_TRACE(::testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(core::listOrderLess(c.fa, c.a, c.fb, c.b), c.less);
    }
}

} // namespace
