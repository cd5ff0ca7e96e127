// The shell's parts without windows: help file sections, the stored window placement,
// the command line, recent files, dialog filters and the menu's texts and prompts.

#include "cutter/shell/command_line.h"
#include "cutter/shell/command_prompts.h"
#include "cutter/shell/file_filters.h"
#include "cutter/shell/help_text.h"
#include "cutter/shell/menu_layout.h"
#include "shell_common/recent_files.h"
#include "shell_common/window_placement.h"
#include "support/in_memory_profile.h"

#include <gtest/gtest.h>

#include <set>

using namespace cutter;

namespace {

// Mixes LF and CR LF endings, lowercase topic and end lines, a preamble before the first topic, a
// blank line inside SHORTCUT, and a TAIL topic that has no end line and no final newline.
const char* const kHelp =
    "preamble line\n"
    "#shortcut\r\n"          // lower case and CR LF: still the SHORTCUT topic
    "Ctrl+O  open\r\n"
    "\r\n"
    "F1  whole view\r\n"
    "#end\r\n"
    "#MACRO\n"
    "%D  picture name\n"
    "#END\n"
    "#TAIL\n"
    "no end line";

// Every returned line ends in CR LF whatever the input used: MACRO's LF lines come back as "\r\n",
// and the blank line inside SHORTCUT is kept.
TEST(HelpText, FindsTopicIgnoringCaseAndStopsAtEnd)
{
    EXPECT_EQ(helpTopicText(kHelp, "SHORTCUT"), "Ctrl+O  open\r\n\r\nF1  whole view\r\n");
    EXPECT_EQ(helpTopicText(kHelp, "MACRO"), "%D  picture name\r\n");
    EXPECT_EQ(helpTopicText(kHelp, "Macro"), "%D  picture name\r\n");
}

// TAIL has no end line, so it runs to the end of the input, and its unterminated last line still
// gets CR LF.
TEST(HelpText, MissingTopicEmptyAndUnendedTopicRunsToEnd)
{
    EXPECT_EQ(helpTopicText(kHelp, "NOSUCH"), "");
    EXPECT_EQ(helpTopicText(kHelp, "TAIL"), "no end line\r\n");
    EXPECT_EQ(helpTopicText("", "SHORTCUT"), "");
    // The topic line must match whole: "#SHORTCUTS" is another topic.
    EXPECT_EQ(helpTopicText("#SHORTCUTS\nx\n#END\n", "SHORTCUT"), "");
    // A byte order mark does not hide a topic on the first line.
    EXPECT_EQ(helpTopicText("\xEF\xBB\xBF#MACRO\nm\n#END\n", "MACRO"), "m\r\n");
}

// Reads the whole file in 4096-byte chunks in binary mode, so the bytes arrive without any
// line-ending conversion. The size floors only check that each topic holds a substantial amount of
// text.
TEST(HelpText, InstalledFileHoldsBothTopics)
{
    // The file shipped with the program is Shift-JIS; its topic lines are ASCII, so the
    // sections are found without decoding.
    FILE* f = std::fopen(TRIMORA_SOURCE_DIR "/cutter/shell/resources/HT_HelpMsg.txt", "rb");
    // ASSERT stops the test here, before fread could be given a null FILE pointer.
    ASSERT_NE(f, nullptr);
    std::string bytes;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    std::fclose(f);
    EXPECT_GT(helpTopicText(bytes, kHelpTopicShortcut).size(), 500u);
    EXPECT_GT(helpTopicText(bytes, kHelpTopicMacro).size(), 300u);
}

// Each number is padded to four characters, and a minus sign takes one of them, so -5 becomes
// "-005". Empty, truncated or unreadable text, and a rectangle whose right and bottom lie before
// its left and top, all fall back to the first-start rectangle {10, 10, 700, 500}.
TEST(WindowPlacement, RectFormatAndFixedReadPositions)
{
    EXPECT_EQ(shell::formatPlacementRect({10, 20, 700, 1500}), "0010 0020 0700 1500");
    EXPECT_EQ(shell::formatPlacementRect({-5, 0, 8, 9}), "-005 0000 0008 0009");
    struct Case {
        const char* text;
        shell::WindowRect rect;
    } cases[] = {
        {"0010 0020 0700 1500", {10, 20, 700, 1500}},
        {"", {10, 10, 700, 500}},                      // first start
        {"-005 0000 0800 0600", {-5, 0, 800, 600}},
        {"-1000 -1000 0700 0500", {-1000, -1000, 700, 500}},  // wider numbers do not shift
        {"0100x0100x0900x0700", {100, 100, 900, 700}}, // fixed positions when not blank-separated
        {"0500 0500 0100 0100", {10, 10, 700, 500}},   // no window: the first-start rectangle
        {"0010 00", {10, 10, 700, 500}},               // cut short
        {"junk", {10, 10, 700, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shell::parsePlacementRect(c.text), c.rect);
    }
}

// Each show state is stored as two ints: icon for minimised and max for maximised, with
// MinimisedToMaximised setting both. Writing and then reading must give back the same placement,
// and an empty profile reads as Normal at the first-start rectangle.
TEST(WindowPlacement, ShowStatesRoundTripThroughProfile)
{
    const struct {
        shell::WindowShow show;
        int icon;
        int max;
    } cases[] = {
        {shell::WindowShow::Normal, 0, 0},
        {shell::WindowShow::Maximised, 0, 1},
        {shell::WindowShow::Minimised, 1, 0},
        {shell::WindowShow::MinimisedToMaximised, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.show));
        testpic::InMemoryProfile profile;
        shell::writePlacement(profile, {{30, 40, 830, 640}, c.show});
        EXPECT_EQ(profile.intAt("Window size", "icon"), c.icon);
        EXPECT_EQ(profile.intAt("Window size", "max"), c.max);
        EXPECT_EQ(profile.stringAt("Window size", "Rect"), "0030 0040 0830 0640");
        EXPECT_EQ(shell::readPlacement(profile), (shell::WindowPlacement{{30, 40, 830, 640}, c.show}));
    }
    testpic::InMemoryProfile empty;
    EXPECT_EQ(shell::readPlacement(empty), (shell::WindowPlacement{{10, 10, 700, 500}, shell::WindowShow::Normal}));
}

// The predicate answers true only for "/root.jpg". Only the exact uppercase "/NOSPLASH" counts as
// the switch. "/p" is not taken as the path while "/home/u/p.png" is, and "/root.jpg" wins over
// the later "b.jpg".
TEST(CommandLine, NoSplashIsExactAndPathIsFirstFile)
{
    const auto exists = [](const std::string& p) { return p == "/root.jpg"; };
    const struct {
        std::vector<std::string> args;
        bool noSplash;
        std::string path;
    } cases[] = {
        {{"/NOSPLASH"}, true, ""},
        {{"/nosplash"}, false, ""},
        {{"/NoSplash", "a.jpg"}, false, "a.jpg"},
        {{"/home/u/p.png", "/NOSPLASH"}, true, "/home/u/p.png"},
        {{"-x", "/root.jpg", "b.jpg"}, false, "/root.jpg"},
        {{"/p", "b.jpg"}, false, "b.jpg"},
        {{}, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
        const CommandLine line = parseCommandLine(c.args, exists);
        EXPECT_EQ(line.noSplash, c.noSplash);
        EXPECT_EQ(line.picturePath, c.path);
    }
}

// Ten adds keep 9 down to 2; adding 5 again moves it to the front without a repeat. The result is
// 5, 9, 8, 7, 6, 4, 3, 2, so index 7 holds 2.
TEST(RecentFiles, NewestFirstNoRepeatsEightKept)
{
    shell::RecentFiles recent;
    for (int i = 0; i < 10; ++i)
        recent.add("/p/" + std::to_string(i) + ".jpg");
    recent.add("/p/5.jpg");
    ASSERT_EQ(recent.paths().size(), 8u);
    EXPECT_EQ(recent.paths()[0], "/p/5.jpg");
    EXPECT_EQ(recent.paths()[1], "/p/9.jpg");
    EXPECT_EQ(recent.paths()[7], "/p/2.jpg");

    testpic::InMemoryProfile profile;
    recent.write(profile);
    shell::RecentFiles back;
    back.read(profile);
    EXPECT_EQ(back.paths(), recent.paths());
    EXPECT_EQ(profile.stringAt("Recent File List", "File1"), "/p/5.jpg");

    // After one removal only seven paths remain, so File8 is written empty.
    back.remove(0);
    back.write(profile);
    EXPECT_EQ(profile.stringAt("Recent File List", "File8"), "");
    // Index 2 gets the one-based mnemonic "&3", and the "&" in the path is doubled so that it
    // shows literally.
    EXPECT_EQ(shell::RecentFiles::menuText(2, "/a&b.jpg"), "&3 /a&&b.jpg");
}

// Classic pipe-separated description and pattern pairs become single Qt filter entries; in
// "A|*.a|B" the trailing description has no pattern and adds nothing, and an empty string gives no
// entries.
TEST(FileFilters, ClassicStringsBecomeQtEntries)
{
    const std::vector<std::string> open = dialogFilters(kOpenPictureFilter);
    ASSERT_EQ(open.size(), 8u);
    EXPECT_EQ(open[0], "全ての画像ファイル (*.bmp *.jpg *.jpeg *.tif *.gif *.bmz *.png *.psd)");
    EXPECT_EQ(open[7], "全てのファイル (*.*)");
    EXPECT_EQ(dialogFilters(kSavePictureFilter).size(), 6u);
    EXPECT_TRUE(dialogFilters("").empty());
    EXPECT_EQ(dialogFilters("A|*.a|B").size(), 1u);
}

// Command ids must be free of duplicates, and each needs status text and a tip; an id that is not
// a command gives empty menu text, and the menu bar has six top-level menus.
TEST(MenuLayout, EveryItemHasUniqueIdAndPrompt)
{
    const std::vector<int> ids = menuCommandIds();
    const std::set<int> unique(ids.begin(), ids.end());
    EXPECT_EQ(unique.size(), ids.size());
    for (int id : ids) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(commandStatusText(id).empty());
        EXPECT_FALSE(commandTip(id).empty());
    }
    EXPECT_EQ(commandPrompt(32805), "Miruneウィンドウを開きます。\nMirune表示");
    EXPECT_EQ(menuText(57601), "開く(&O)...\tCtrl+O");
    EXPECT_EQ(menuText(32792), "下端(&B)\tCtrl+D");
    EXPECT_EQ(menuText(32835), "枠色設定'(&C)");
    EXPECT_EQ(menuText(32871), "1600%");
    EXPECT_EQ(menuText(32861), "900%");
    EXPECT_EQ(menuText(12345), "");
    EXPECT_EQ(mainMenuLayout().size(), 6u);
}

} // namespace
