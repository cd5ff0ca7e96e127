// Moving and copying dropped items: nothing replaced without a Yes, nothing moved into
// itself, a failure stops with the system's message.
#include "browser/fileops/file_transfer.h"
#include "support/file_bytes.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace browser {
namespace {

using testpic::Texts;

// Each test gets a fresh tree: shown/album/in.jpg and shown/a.jpg ("OLD A") beside other/a.jpg and
// other/b.jpg, which share or lack a name in shown.
class Transfer : public ::testing::Test {
protected:
    Transfer()
    {
        fs::create_directories(dir.file("shown/album"));
        fs::create_directories(dir.file("other"));
        testpic::writeFileText(dir.file("shown/album/in.jpg"), "IN");
        testpic::writeFileText(dir.file("other/a.jpg"), "NEW A");
        testpic::writeFileText(dir.file("other/b.jpg"), "NEW B");
        testpic::writeFileText(dir.file("shown/a.jpg"), "OLD A");
    }
    std::string shown() const { return dir.file("shown"); }

    testpic::TempDir dir;
    testpic::ScriptedPrompter prompter;
};

TEST_F(Transfer, CopyAsksBeforeReplacingAndKeepsTheSources)
{
    // Only the a.jpg clash asks; answering No skips it, so b.jpg alone is copied and done is 1.
    prompter.answerYesNoCancel(core::Answer::No);
    TransferOutcome outcome =
        transferItems({dir.file("other/a.jpg"), dir.file("other/b.jpg")}, shown(), TransferMode::Copy, prompter);
    EXPECT_EQ(outcome.done, 1);
    EXPECT_FALSE(outcome.stopped);
    // The question names the destination path, not the source.
    EXPECT_EQ(prompter.shown(), (Texts{shown() + "/a.jpg は既に存在します。\n置き換えますか？"}));
    EXPECT_EQ(testpic::readFileText(dir.file("shown/a.jpg")), "OLD A");
    EXPECT_EQ(testpic::readFileText(dir.file("shown/b.jpg")), "NEW B");
    EXPECT_EQ(testpic::readFileText(dir.file("other/b.jpg")), "NEW B");

    prompter.clearShown();
    prompter.answerYesNoCancel(core::Answer::Yes);
    outcome = transferItems({dir.file("other/a.jpg")}, shown(), TransferMode::Copy, prompter);
    EXPECT_EQ(outcome.done, 1);
    EXPECT_EQ(testpic::readFileText(dir.file("shown/a.jpg")), "NEW A");
    EXPECT_EQ(testpic::readFileText(dir.file("other/a.jpg")), "NEW A");
    // No partial copies left beside the result.
    int files = 0;
    // Exactly three entries remain, so no temporary file from the replacing copy stays behind.
    for ([[maybe_unused]] const auto& item : fs::directory_iterator(shown()))
        ++files;
    EXPECT_EQ(files, 3); // album, a.jpg, b.jpg
}

TEST_F(Transfer, ACopyCutOffByAFullDiskLeavesTheOldFileAndNothingElse)
{
    // The file-size limit ends a child half-way through the copy, as a full disk or a kill
    // would; the file it replaces stays as it was and no piece of the copy is left.
    std::vector<uint8_t> big(1 << 20);
    // The varied pattern keeps the content from being uniform bytes.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = uint8_t(i * 13 + (i >> 9));
    testpic::writeFileBytes(dir.file("other/a.jpg"), big);
    testpic::writeFileBytes(dir.file("other/big.jpg"), big);
    // a.jpg replaces an existing file while big.jpg is new; both must leave the folder exactly as
    // it was.
    for (const char* name : {"a.jpg", "big.jpg"}) {
        SCOPED_TRACE(name);
        // Forking confines the size limit and the kill to the child; the parent then inspects what
        // the interrupted copy left.
        const pid_t child = ::fork();
        if (child == 0) {
            // With the default action, crossing the limit kills the process by SIGXFSZ, where an
            // ignored signal would only make the write fail.
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            // The soft limit is a third of the 1 MiB file, so the copy is cut about a third of the
            // way through.
            limit.rlim_cur = big.size() / 3;
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(3);
            // The answer is queued in the child's own copy of the prompter; the parent's prompter
            // is untouched.
            prompter.answerYesNoCancel(core::Answer::Yes);
            transferItems({dir.file(std::string("other/") + name)}, shown(), TransferMode::Copy, prompter);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
        std::set<std::string> names;
        for (const auto& item : fs::directory_iterator(shown()))
            names.insert(item.path().filename().string());
        // Neither big.jpg nor any partial file may appear.
        EXPECT_EQ(names, (std::set<std::string>{"album", "a.jpg"}));
        EXPECT_EQ(testpic::readFileText(dir.file("shown/a.jpg")), "OLD A");
    }
}

TEST_F(Transfer, CancelStopsBeforeTheRest)
{
    testpic::writeFileText(dir.file("other/c.jpg"), "C");
    // Cancel at the first clash stops the whole transfer, so c.jpg, listed after it, stays in
    // other.
    prompter.answerYesNoCancel(core::Answer::Cancel);
    const TransferOutcome outcome = transferItems(
        {dir.file("other/a.jpg"), dir.file("other/c.jpg")}, shown(), TransferMode::Move, prompter);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.done, 0);
    EXPECT_EQ(testpic::readFileText(dir.file("shown/a.jpg")), "OLD A");
    EXPECT_FALSE(fs::exists(dir.file("shown/c.jpg")));
    EXPECT_TRUE(fs::exists(dir.file("other/c.jpg")));
}

TEST_F(Transfer, FolderIntoItselfOrItsOwnSubfolderIsRefusedAndNothingMoves)
{
    fs::create_directories(dir.file("shown/album/deeper"));
    for (const std::string& into : {dir.file("shown/album"), dir.file("shown/album/deeper")}) {
        SCOPED_TRACE(into);
        prompter.clearShown();
        // b.jpg is listed before album yet does not move: the self-move check refuses the whole
        // list before any item is moved, with one message naming the folder.
        const TransferOutcome outcome = transferItems({dir.file("other/b.jpg"), dir.file("shown/album")}, into,
                                                      TransferMode::Move, prompter);
        EXPECT_TRUE(outcome.stopped);
        EXPECT_EQ(outcome.done, 0);
        EXPECT_EQ(prompter.shown(),
                  (Texts{dir.file("shown/album") + " をそれ自身の中に移動またはコピーすることはできません。"}));
        EXPECT_TRUE(fs::exists(dir.file("other/b.jpg")));
        EXPECT_TRUE(fs::exists(dir.file("shown/album/in.jpg")));
    }
}

TEST_F(Transfer, FolderMovedUpToTheParentAndFilesAlreadyThereLeftAlone)
{
    // Items already in the destination are skipped silently and do not count as done.
    const TransferOutcome outcome =
        transferItems({dir.file("shown/album"), dir.file("shown/a.jpg")}, shown(), TransferMode::Move, prompter);
    EXPECT_EQ(outcome.done, 0); // both are already in the shown folder
    EXPECT_TRUE(prompter.shown().empty());

    // Moving album up to the parent of shown is not a move into itself and succeeds.
    const TransferOutcome up = transferItems({dir.file("shown/album")}, dir.path().string(), TransferMode::Move, prompter);
    EXPECT_EQ(up.done, 1);
    EXPECT_EQ(testpic::readFileText(dir.file("album/in.jpg")), "IN");
    EXPECT_FALSE(fs::exists(dir.file("shown/album")));
}

TEST_F(Transfer, FoldersAreNotMergedAndFailuresStopWithTheSystemMessage)
{
    fs::create_directories(dir.file("other/album"));
    testpic::writeFileText(dir.file("other/album/x.jpg"), "X");
    // A folder of the same name is not merged and nothing is asked; the clash is told and done
    // stays 0.
    TransferOutcome outcome = transferItems({dir.file("other/album")}, shown(), TransferMode::Copy, prompter);
    EXPECT_EQ(outcome.done, 0);
    EXPECT_EQ(prompter.shown(), (Texts{shown() + "/album と同じ名前の項目が既にあります。"}));
    EXPECT_FALSE(fs::exists(dir.file("shown/album/x.jpg")));

    // A copied folder comes whole.
    fs::rename(dir.file("other/album"), dir.file("other/fresh"));
    outcome = transferItems({dir.file("other/fresh")}, shown(), TransferMode::Copy, prompter);
    EXPECT_EQ(outcome.done, 1);
    EXPECT_EQ(testpic::readFileText(dir.file("shown/fresh/x.jpg")), "X");

    prompter.clearShown();
    // A missing destination stops the transfer with one system message.
    outcome = transferItems({dir.file("other/a.jpg")}, dir.file("missing"), TransferMode::Copy, prompter);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(prompter.shown().size(), 1u);
}

} // namespace
} // namespace browser
