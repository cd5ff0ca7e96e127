// Rename, new folder, shortcuts and the drag-over decisions, on real files.
#include "browser/fileops/drop_rules.h"
#include "browser/fileops/new_folder.h"
#include "browser/fileops/rename_rule.h"
#include "browser/fileops/shortcut_maker.h"
#include "support/file_bytes.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace browser {
namespace {

using testpic::Texts;

// For a file, only the case of the extension may change; a folder is renamed freely.
TEST(Rename, ExtensionKeptIgnoringCaseOthersRefused)
{
    testpic::TempDir dir;
    const std::string folder = dir.path().string();
    testpic::writeFileText(dir.file("photo.jpg"), "P");
    testpic::ScriptedPrompter prompter;

    // The refusal shows one message and leaves the file where it was.
    EXPECT_EQ(renameItem(folder, "photo.jpg", "photo.png", false, prompter), RenameResult::Refused);
    EXPECT_EQ(prompter.shown(), (Texts{"拡張子は変更できません。"}));
    EXPECT_TRUE(fs::exists(dir.file("photo.jpg")));

    prompter.clearShown();
    EXPECT_EQ(renameItem(folder, "photo.jpg", "photo.JPG", false, prompter), RenameResult::Renamed);
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_EQ(testpic::readFileText(dir.file("photo.JPG")), "P");
    EXPECT_FALSE(fs::exists(dir.file("photo.jpg")));

    // A folder may take any name, extension or not.
    fs::create_directory(dir.file("album.2020"));
    // The last argument marks a folder, which switches off the extension rule.
    EXPECT_EQ(renameItem(folder, "album.2020", "holiday", true, prompter), RenameResult::Renamed);
    EXPECT_TRUE(fs::is_directory(dir.file("holiday")));
}

TEST(Rename, TakenOrInvalidNamesFailWithoutReplacingAnything)
{
    testpic::TempDir dir;
    const std::string folder = dir.path().string();
    testpic::writeFileText(dir.file("a.jpg"), "A");
    testpic::writeFileText(dir.file("b.jpg"), "B");
    testpic::ScriptedPrompter prompter;

    // A taken name is not replaced: the rename fails with one message and both files keep their
    // content.
    EXPECT_EQ(renameItem(folder, "a.jpg", "b.jpg", false, prompter), RenameResult::Failed);
    EXPECT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(testpic::readFileText(dir.file("a.jpg")), "A");
    EXPECT_EQ(testpic::readFileText(dir.file("b.jpg")), "B");

    // A name that reaches into a subfolder or up out of the folder fails in the same way.
    for (const char* bad : {"sub/c.jpg", "../c.jpg"}) {
        SCOPED_TRACE(bad);
        prompter.clearShown();
        EXPECT_EQ(renameItem(folder, "a.jpg", bad, false, prompter), RenameResult::Failed);
        EXPECT_EQ(prompter.shown().size(), 1u);
        EXPECT_EQ(testpic::readFileText(dir.file("a.jpg")), "A");
    }
}

TEST(NewFolder, TakesTheFirstFreeNameFromTheSeries)
{
    testpic::TempDir dir;
    const std::string folder = dir.path().string();
    testpic::ScriptedPrompter prompter;
    // Number 1 is the bare name; from 2 on, " (n)" is appended.
    EXPECT_EQ(newFolderName(1), "新しいフォルダ");
    EXPECT_EQ(newFolderName(2), "新しいフォルダ (2)");

    // makeNewFolder returns the name it created, or an empty string when it made nothing.
    EXPECT_EQ(makeNewFolder(folder, prompter), "新しいフォルダ");
    fs::create_directory(dir.file("新しいフォルダ (2)"));
    // "(2)" is taken, so the next free number in the series is 3.
    EXPECT_EQ(makeNewFolder(folder, prompter), "新しいフォルダ (3)");
    EXPECT_TRUE(fs::is_directory(dir.file("新しいフォルダ (3)")));

    // A file holding a name counts as taken too.
    testpic::writeFileText(dir.file("新しいフォルダ (4)"), "");
    EXPECT_EQ(makeNewFolder(folder, prompter), "新しいフォルダ (5)");
    EXPECT_TRUE(prompter.shown().empty());

    // All 99 taken: nothing made, nothing said.
    for (int j = 6; j <= kNewFolderTries; ++j)
        fs::create_directory(dir.file(newFolderName(j)));
    EXPECT_EQ(makeNewFolder(folder, prompter), "");
    EXPECT_TRUE(prompter.shown().empty());

    // Any other failure is told.
    EXPECT_EQ(makeNewFolder(dir.file("missing"), prompter), "");
    // A missing parent is a real failure, so it is told with one message.
    EXPECT_EQ(prompter.shown().size(), 1u);
}

// Each shortcut is a symbolic link in the target folder, named after the source's file name plus
// ".lnk". A name already present is not overwritten but reported with its full path, and the
// return counts the links made.
TEST(Shortcuts, LinksNamedDotLnkAndFailuresToldOneByOne)
{
    testpic::TempDir dir;
    testpic::writeFileText(dir.file("a.jpg"), "A");
    testpic::writeFileText(dir.file("b.txt"), "B");
    fs::create_directory(dir.file("links"));
    testpic::writeFileText(dir.file("links/b.txt.lnk"), "already here");
    testpic::ScriptedPrompter prompter;

    const int made = makeShortcuts({dir.file("a.jpg"), dir.file("b.txt")}, dir.file("links"), prompter);
    EXPECT_EQ(made, 1);
    // The link holds the source path exactly as it was given.
    EXPECT_EQ(fs::read_symlink(dir.file("links/a.jpg.lnk")), dir.file("a.jpg"));
    EXPECT_EQ(prompter.shown(), (Texts{dir.file("links/b.txt.lnk") + " ショートカットが作成できません。"}));
    EXPECT_EQ(testpic::readFileText(dir.file("links/b.txt.lnk")), "already here");
}

TEST(DropRules, DragOverDecisionsAndDestinations)
{
    // Copy is proposed only when both arguments are false.
    EXPECT_EQ(proposedEffect(false, false), DropEffect::Copy);
    EXPECT_EQ(proposedEffect(true, false), DropEffect::Move);
    EXPECT_EQ(proposedEffect(false, true), DropEffect::Move);

    struct Case {
        DropHit hit;
        bool fromThisView;
        bool hitIsDragged;
        DropEffect effect;
        TargetChange target;
    };
    const DropEffect move = DropEffect::Move;
    const Case cases[] = {
        {DropHit::Nothing, false, false, move, TargetChange::Clear},
        {DropHit::Nothing, true, false, DropEffect::None, TargetChange::Clear},
        {DropHit::File, false, false, move, TargetChange::Keep},
        {DropHit::File, true, false, DropEffect::None, TargetChange::Keep},
        {DropHit::Folder, true, true, DropEffect::None, TargetChange::Clear},
        {DropHit::Folder, true, false, move, TargetChange::SetToHit},
        {DropHit::Folder, false, false, move, TargetChange::SetToHit},
        {DropHit::Parent, true, false, move, TargetChange::SetToHit},
    };
    for (const Case& c : cases) {
        // The trace code hit x 10 + fromThisView tells the failing row.
        SCOPED_TRACE(int(c.hit) * 10 + int(c.fromThisView));
        // A drag from this view over nothing or a plain file refuses the drop. A folder that is
        // itself being dragged refuses it and clears the target. Any other folder or the parent
        // accepts the move and becomes the target.
        const DragOverDecision d = decideDragOver(c.hit, c.fromThisView, c.hitIsDragged, move);
        EXPECT_EQ(d.effect, c.effect);
        EXPECT_EQ(d.target, c.target);
    }

    // An empty hit name means the shown folder itself and ".." its parent; the parent of "/home"
    // is "/".
    EXPECT_EQ(dropDestination("/home/pics", ""), "/home/pics");
    EXPECT_EQ(dropDestination("/home/pics", ".."), "/home");
    EXPECT_EQ(dropDestination("/home", ".."), "/");
    EXPECT_EQ(dropDestination("/home/pics", "2020"), "/home/pics/2020");
}

} // namespace
} // namespace browser
