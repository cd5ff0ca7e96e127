// The browser's command line, settings table, progress percentage and sheet layout.
#include "browser/shell/command_line.h"
#include "browser/shell/console_messages.h"
#include "browser/shell/print_layout.h"
#include "browser/shell/progress_text.h"
#include "browser/shell/settings_table.h"
#include "support/in_memory_profile.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace browser {
namespace {

TEST(MiruneCommandLine, SwitchesInBothSpellingsAndTheFirstFolder)
{
    const MiruneCommandLine line = parseMiruneCommandLine({"/ipd", "/home/a", "/MT", "/home/b"});
    EXPECT_TRUE(line.noProgress);
    EXPECT_TRUE(line.makeOnly);
    EXPECT_FALSE(line.linkMode);
    EXPECT_EQ(line.folder, "/home/a");

    const MiruneCommandLine linked = parseMiruneCommandLine({"/PT", "5", "6", "tok", "/pics"});
    EXPECT_TRUE(linked.linkMode);
    EXPECT_EQ(linked.readHandle, "5");
    EXPECT_EQ(linked.writeHandle, "6");
    EXPECT_EQ(linked.token, "tok");
    EXPECT_EQ(linked.folder, "/pics");

    const MiruneCommandLine shortLink = parseMiruneCommandLine({"/pt", "5", "6"});
    EXPECT_TRUE(shortLink.linkMode);
    EXPECT_EQ(shortLink.token, "");
    EXPECT_EQ(shortLink.folder, "");
    // Only the exact spellings are switches.
    EXPECT_EQ(parseMiruneCommandLine({"/Ipd"}).folder, "/Ipd");
    EXPECT_TRUE(parseMiruneCommandLine({"--help"}).help);
    EXPECT_EQ(parseMiruneCommandLine({"./--help"}).folder, "./--help");
}

// Everything written to the stream, which is closed.
std::string readBackAndClose(std::FILE* out)
{
    std::rewind(out);
    std::string text;
    char buffer[256];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
        text.append(buffer, n);
    std::fclose(out);
    return text;
}

TEST(ConsoleMessages, OneLineEachNamingThePathWhateverTheNameHolds)
{
    struct Case {
        const char* path;
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"/p/bad.tif", "扱えないファイルです", "mirune: /p/bad.tif: 扱えないファイルです\n"},
        {"", "メモリーが足りません。", "mirune: メモリーが足りません。\n"},
        {"/p/a\nb.jpg", "/p/a\nb.jpg\n1dot以上", "mirune: /p/a b.jpg: /p/a b.jpg 1dot以上\n"},
        {"/p/\x1b[2Jx.jpg", "JPG 解凍エラー", "mirune: /p/?[2Jx.jpg: JPG 解凍エラー\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::FILE* out = std::tmpfile();
        ASSERT_NE(out, nullptr);
        writeMessageLine(out, c.path, c.text);
        EXPECT_EQ(readBackAndClose(out), c.line);
    }
}

TEST(ConsoleMessages, PicturesNotReadAreCountedOnceAndNamed)
{
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ConsoleBuildFeedback feedback(out);
    feedback.pictureNotRead("/p/a.jpg", {"JPG 解凍エラー", "JPG 解凍エラー"});
    feedback.pictureNotRead("/p/fifo.jpg", {});
    feedback.pictureNotRead("/p/a.jpg", {});
    EXPECT_EQ(feedback.picturesNotRead(), 2);
    const std::string lines = readBackAndClose(out);
    EXPECT_EQ(lines.rfind("mirune: /p/a.jpg: JPG 解凍エラー\nmirune: /p/a.jpg: JPG 解凍エラー\nmirune: /p/fifo.jpg: ", 0), 0u)
        << lines;
}

TEST(SettingsTable, ReadOnceWrittenOnceOnlyWhenRead)
{
    testpic::InMemoryProfile profile;
    SettingsTable unread;
    unread.setInt(kDisplayMode, "TOPMOST", 1);
    unread.write(profile);
    EXPECT_TRUE(profile.writes().empty());

    profile.writeInt(kDisplayMode, "FILE_TYPE", 100);
    profile.writeString(kDisplayMode, "FILE_PATTERN", "J?G");
    SettingsTable table;
    EXPECT_EQ(table.getInt(kDisplayMode, "SIZE_MODE", -1), 2000);
    table.read(profile);
    EXPECT_EQ(table.getInt(kDisplayMode, "FILE_TYPE", -1), 100);
    EXPECT_EQ(table.getString(kDisplayMode, "FILE_PATTERN", ""), "J?G");
    EXPECT_EQ(table.getInt(kEditMode, "SAVE_MIRUNE", -1), 0);
    EXPECT_EQ(table.getInt(kEditMode, "NO_SUCH_KEY", -7), -7);
    EXPECT_FALSE(table.setInt(kDisplayMode, "FILE_PATTERN", 3)); // a string row
    EXPECT_TRUE(table.setInt(kDisplayMode, "TOPMOST", 1));

    testpic::InMemoryProfile out;
    table.write(out);
    EXPECT_EQ(out.intAt(kDisplayMode, "TOPMOST"), 1);
    EXPECT_EQ(out.stringAt(kDisplayMode, "FILE_PATTERN"), "J?G");
    EXPECT_EQ(out.intAt(kEditMode, "SAVE_MIRUNE"), 0);
    EXPECT_EQ(out.writes().size(), 6u);
}

TEST(ProgressText, HundredStaysOtherValuesModuloHundred)
{
    EXPECT_EQ(progressPercentText(0, 0, 500), "0%");
    EXPECT_EQ(progressPercentText(250, 0, 500), "50%");
    EXPECT_EQ(progressPercentText(499, 0, 500), "99%");
    EXPECT_EQ(progressPercentText(500, 0, 500), "100%");
    EXPECT_EQ(progressPercentText(3, 0, 0), "0%");
}

TEST(PrintLayout, A4HoldsFourByFiveCells)
{
    const double scale = 600 / 25.4; // 600 dpi
    const SheetLayout sheet = layoutSheet(210, 297, scale);
    ASSERT_EQ(sheet.cells.size(), 20u);
    EXPECT_EQ(sheet.header, (DeviceRect{int(10 * scale), int(10 * scale), int(160 * scale), int(15 * scale)}));
    // The first cell: thumbnail 16-49 across, 21-54 down; its name 55-65 down.
    EXPECT_EQ(sheet.cells[0].picture, (DeviceRect{int(16 * scale), int(21 * scale), int(49 * scale), int(54 * scale)}));
    EXPECT_EQ(sheet.cells[0].label, (DeviceRect{int(16 * scale), int(55 * scale), int(49 * scale), int(65 * scale)}));
    // Row by row: the fifth cell starts the second row.
    EXPECT_EQ(sheet.cells[4].picture.left, sheet.cells[0].picture.left);
    EXPECT_EQ(sheet.cells[4].picture.top, int(71 * scale));
    EXPECT_EQ(sheet.cells[3].picture.right, int(184 * scale));
    EXPECT_EQ(sheetHeader("/pics", 2), "/pics (2)");
    // A letter page is narrower and shorter: still 4 across, 5 down.
    EXPECT_EQ(layoutSheet(215, 279, 1.0).cells.size(), 20u);
    EXPECT_EQ(layoutSheet(100, 100, 1.0).cells.size(), 1u);
}

} // namespace
} // namespace browser
