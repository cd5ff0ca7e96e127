// The delete command's questions and the freedesktop trash, on real files.
#include "browser/fileops/delete_items.h"
#include "browser/fileops/system_message.h"
#include "support/file_bytes.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace browser {
namespace {

using testpic::Texts;

// HOME pointed at a folder of the test's while it runs.
class HomeAt {
public:
    // Saves HOME and XDG_DATA_HOME where set, points HOME at the test folder and unsets
    // XDG_DATA_HOME, so the trash is sought under HOME/.local/share/Trash.
    explicit HomeAt(const std::string& home)
    {
        for (const char* name : {"HOME", "XDG_DATA_HOME"})
            if (const char* value = std::getenv(name))
                m_saved[name] = value;
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
    }
    // Unsets XDG_DATA_HOME and then puts back each saved value.
    ~HomeAt()
    {
        unsetenv("XDG_DATA_HOME");
        for (const auto& [name, value] : m_saved)
            setenv(name.c_str(), value.c_str(), 1);
    }

private:
    // Holds only the variables that were set when the object was made.
    std::map<std::string, std::string> m_saved;
};

// Lines come without their newline; a file that cannot be opened gives an empty list.
std::vector<std::string> linesOf(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(Trash, MadeWhereMissingAndEachItemNamedApartWithItsInfo)
{
    testpic::TempDir dir;
    const HomeAt home(dir.file("home"));
    fs::create_directories(dir.file("home"));
    fs::create_directories(dir.file("a"));
    fs::create_directories(dir.file("b"));
    // The name mixes non-ASCII letters, a space and a percent sign, so the info file's
    // percent-encoding of each is checked.
    const std::string name = "写真 1%.jpg";
    testpic::writeFileText(dir.file("a/" + name), "first");
    testpic::writeFileText(dir.file("b/" + name), "second");
    fs::create_directories(dir.file("a/album/inner"));

    for (const std::string& item : {"a/" + name, "b/" + name, std::string("a/album")}) {
        SCOPED_TRACE(item);
        const TrashOutcome outcome = MoveToTrash(dir.file(item));
        EXPECT_EQ(outcome.result, TrashResult::Trashed) << systemMessage(outcome.error);
        EXPECT_FALSE(fs::exists(dir.file(item)));
    }
    const std::string trash = dir.file("home/.local/share/Trash");
    // The trash folder is created with owner-only permissions.
    EXPECT_EQ(fs::status(trash).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(testpic::readFileText(trash + "/files/" + name), "first");
    // The second file of the same name is stored with ".2" appended, and its info file takes that
    // name too.
    EXPECT_EQ(testpic::readFileText(trash + "/files/" + name + ".2"), "second");
    EXPECT_TRUE(fs::is_directory(trash + "/files/album/inner"));
    const std::vector<std::string> info = linesOf(trash + "/info/" + name + ".2.trashinfo");
    ASSERT_EQ(info.size(), 3u);
    EXPECT_EQ(info[0], "[Trash Info]");
    // Path is the absolute original path with the UTF-8 bytes, the space (%20) and the percent
    // sign (%25) encoded.
    EXPECT_EQ(info[1], "Path=" + dir.path().string() + "/b/%E5%86%99%E7%9C%9F%201%25.jpg");
    EXPECT_EQ(info[2].rfind("DeletionDate=", 0), 0u);
    // The date has the length of YYYY-MM-DDThh:mm:ss, with no zone or fraction.
    EXPECT_EQ(info[2].size(), std::string("DeletionDate=2024-01-02T03:04:05").size());
}

TEST(Trash, NoTrashWhenTheHomeTrashCannotBeMadeAndTheFileStays)
{
    testpic::TempDir dir;
    testpic::writeFileText(dir.file("file"), "x");
    // HOME lies under a regular file, so the home trash cannot be created.
    const HomeAt home(dir.file("file/home"));
    testpic::writeFileText(dir.file("photo.jpg"), "P");
    EXPECT_EQ(MoveToTrash(dir.file("photo.jpg")).result, TrashResult::NoTrash);
    EXPECT_EQ(testpic::readFileText(dir.file("photo.jpg")), "P");
    // A missing file or a relative path is a failure, not a lack of trash.
    EXPECT_EQ(MoveToTrash(dir.file("missing.jpg")).result, TrashResult::Failed);
    EXPECT_EQ(MoveToTrash("relative.jpg").result, TrashResult::Failed);
}

TEST(DeleteItems, QuestionsAndWhatHappensToEachItem)
{
    struct Case {
        const char* name;
        std::vector<TrashResult> results;  // the trash's answer for a, b, c in turn
        std::vector<bool> answers;         // to the questions asked
        Texts shown;
        std::vector<bool> left;            // a, b, c still there
    };
    // The delete-for-good question counts the items still left: after a was trashed, 2 remain.
    const std::string forGoodAll = "ごみ箱が使えません。3 個の項目を完全に削除しますか？\n削除したものは元に戻せません。";
    const std::string forGoodTwo = "ごみ箱が使えません。2 個の項目を完全に削除しますか？\n削除したものは元に戻せません。";
    const std::string ask = "3 個の項目をごみ箱に移動しますか？";
    using R = TrashResult;
    const Case cases[] = {
        {"declined", {}, {false}, {ask}, {true, true, true}},
        {"all to the trash", {R::Trashed, R::Trashed, R::Trashed}, {true}, {ask}, {false, false, false}},
        {"no trash, deleted for good once asked", {R::NoTrash, R::NoTrash, R::NoTrash}, {true, true},
         {ask, forGoodAll}, {false, false, false}},
        {"no trash, kept", {R::NoTrash}, {true, false}, {ask, forGoodAll}, {true, true, true}},
        {"trash full after the first", {R::Trashed, R::NoTrash, R::NoTrash}, {true, true}, {ask, forGoodTwo},
         {false, false, false}},
        {"a failed move stops", {R::Trashed, R::Failed}, {true},
         {ask, "「b.jpg」をごみ箱に移動できませんでした。\n" + systemMessage(EACCES)}, {false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testpic::TempDir dir;
        const std::vector<std::string> names{"a.jpg", "b.jpg", "c"};
        testpic::writeFileText(dir.file("a.jpg"), "A");
        testpic::writeFileText(dir.file("b.jpg"), "B");
        fs::create_directories(dir.file("c/inner"));
        size_t asked = 0;
        // Results are handed out in item order, and at() throws if more are asked for than listed.
        // The "a failed move stops" case thus shows that c is never tried. Trashed removes the
        // item to mimic the move; Failed carries EACCES.
        const TrashMover mover = [&](const std::string& path) {
            const TrashResult result = c.results.at(asked++);
            if (result == TrashResult::Trashed)
                fs::remove_all(path);
            return TrashOutcome{result, result == TrashResult::Failed ? EACCES : 0};
        };
        testpic::ScriptedPrompter prompter;
        for (const bool answer : c.answers)
            prompter.answerYesNo(answer);
        // The return value equals the answer to the first question.
        EXPECT_EQ(deleteItems(dir.path().string(), names, prompter, mover), c.answers.front());
        EXPECT_EQ(prompter.shown(), c.shown);
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(fs::exists(dir.file(names[i])), bool(c.left[i])) << names[i];
    }
}

} // namespace
} // namespace browser
