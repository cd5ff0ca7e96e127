// The conversion tool's file list: the type filter, the column texts and the sort orders.
#include "core/listing/picture_file_list.h"
#include "cutter/tools/conversion/file_list_rows.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace cuttest {
namespace {

// Only name, size and time are set; the other fields keep their defaults.
core::PictureFileEntry entry(const std::string& name, uint32_t size, uint64_t time)
{
    core::PictureFileEntry e;
    e.name = name;
    e.size = size;
    e.time = core::FileTime::fromValue(time);
    return e;
}

core::PictureFileList listing()
{
    core::PictureFileList list;
    // Zeta.JPG is listed first and starts with a capital, so the name orders show how letter case
    // sorts.
    list.entries = {entry("Zeta.JPG", 4096, 30), entry("a.bmp", 1023, 10), entry("b.jpeg", 2048, 20),
                    entry("c.png", 10240, 40), entry("d.psd", 0, 50), entry("e.tif", 5000, 5)};
    return list;
}

std::vector<std::string> namesOf(const std::vector<cutter::FileListRow>& rows)
{
    std::vector<std::string> names;
    for (const auto& r : rows)
        names.push_back(r.entry->name);
    return names;
}

TEST(FileListRows, TheFilterTextChoosesTheFiles)
{
    struct Case {
        const char* filter;
        std::vector<std::string> expected;
    };
    // The first text picks every file but b.jpeg. ? matches one character, so JP? takes JPG but
    // not JPEG, and matching ignores case. Bars split the text, with spaces and empty parts
    // skipped, and an empty filter picks nothing.
    const Case cases[] = {
        {"全ての画像", {"Zeta.JPG", "a.bmp", "c.png", "d.psd", "e.tif"}},
        {"JP?", {"Zeta.JPG"}},
        {"*", {"Zeta.JPG", "a.bmp", "b.jpeg", "c.png", "d.psd", "e.tif"}},
        {" | BMP||png ", {"a.bmp", "c.png"}},
        {"JPEG", {"b.jpeg"}},
        {"", {}},
    };
    const core::PictureFileList list = listing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(namesOf(cutter::FillFileList(list, c.filter)), c.expected);
    }
}

TEST(FileListRows, ColumnTexts)
{
    const core::PictureFileList list = listing();
    const auto rows = cutter::FillFileList(list, "*");
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].typeText, "JPG ﾌｧｲﾙ");
    EXPECT_EQ(rows[0].type, 1);
    EXPECT_EQ(rows[3].typeText, "PNG ﾌｧｲﾙ");
    // Sizes are divided by 1024 and truncated: 1023 gives 0, 10240 gives 10 and 123456789 gives
    // 120563.
    EXPECT_EQ(rows[1].sizeText, "       0 KB");
    EXPECT_EQ(rows[3].sizeText, "      10 KB");
    EXPECT_EQ(cutter::sizeTextOf(123456789u), "   120563 KB");

    // 2024-03-05 13:07 UTC, shown in local time (the tests run in UTC unless TZ says else).
    setenv("TZ", "UTC", 1);
    // tzset makes the C library take up the changed TZ before local time is worked out.
    tzset();
    const uint64_t unixSeconds = 1709644020;
    // The Unix seconds are scaled by ten million and shifted by a fixed offset to make the
    // FileTime value.
    const auto time = core::FileTime::fromValue(unixSeconds * 10000000ull + 116444736000000000ull);
    // The year has two digits, and the hour is on a 12-hour clock with AM or PM in front.
    EXPECT_EQ(cutter::dateTextOf(time), "24/03/05 PM 01:07");
}

TEST(FileListRows, SortKinds)
{
    struct Case {
        int kind;
        std::vector<std::string> expected;
    };
    // The expected orders show kind 0 as byte order of names, which puts Zeta.JPG first, and kind
    // 10 as its reverse. Kind 1 sorts by extension ignoring case, 2 by size ascending and 13 by
    // time, newest first.
    const Case cases[] = {
        {0, {"Zeta.JPG", "a.bmp", "b.jpeg", "c.png", "d.psd", "e.tif"}},
        {10, {"e.tif", "d.psd", "c.png", "b.jpeg", "a.bmp", "Zeta.JPG"}},
        {1, {"a.bmp", "b.jpeg", "Zeta.JPG", "c.png", "d.psd", "e.tif"}},
        {2, {"d.psd", "a.bmp", "b.jpeg", "Zeta.JPG", "e.tif", "c.png"}},
        {13, {"d.psd", "c.png", "Zeta.JPG", "b.jpeg", "a.bmp", "e.tif"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        core::PictureFileList list = listing();
        // stable_sort keeps the listed order among entries the comparison calls equal.
        std::stable_sort(list.entries.begin(), list.entries.end(), [&](const auto& a, const auto& b) {
            return cutter::compareFileEntries(c.kind, a, b) < 0;
        });
        std::vector<std::string> names;
        for (const auto& e : list.entries)
            names.push_back(e.name);
        EXPECT_EQ(names, c.expected);
    }
    // Extensions are equal when a name has none.
    EXPECT_EQ(cutter::compareFileEntries(1, entry("noext", 0, 0), entry("a.bmp", 0, 0)), 0);
}

} // namespace
} // namespace cuttest
