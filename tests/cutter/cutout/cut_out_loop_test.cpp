// The cut-out run: which frames, overwrite modes and answers, cancel, failed frames,
// progress texts, folder forms.
#include "cut_out_fixture.h"

#include "cutter/cutout/make_folder.h"
#include "scripted_overwrite.h"

#include <deque>
#include <sys/stat.h>

namespace cuttest {
namespace {

using cutter::OverwriteAnswer;

// Records what the run shows, in order; presses cancel before the given poll.
class RecordingProgress : public cutter::ProgressSink {
public:
    // Each event becomes one text entry, so a whole run can be compared against one expected list.
    void begin(int total) override { events.push_back("begin " + std::to_string(total)); }
    void setText(std::string_view text) override { events.push_back("text " + std::string(text)); }
    void setPosition(int position, std::string_view percent) override
    {
        events.push_back("bar " + std::to_string(position) + " " + std::string(percent));
    }
    void setThumbnail(const core::Picture& thumbnail) override
    {
        const auto l = core::inspectDib(thumbnail);
        EXPECT_TRUE(l && l->width == 32 && l->height == 32) << "thumbnail of 32 x 32";
        ++thumbnails;
    }
    void pumpEvents() override { ++pumps; }
    // Polls count from one, so the default cancelAtPoll of -1 is never reached and no cancel is
    // pressed.
    bool takeCancelRequest() override { return ++polls == cancelAtPoll; }
    // True just before the poll that will press cancel, without counting a poll itself.
    bool cancelRequested() const override { return polls + 1 == cancelAtPoll; }
    void end() override { events.push_back("end"); }

    Texts events;
    int thumbnails = 0, pumps = 0, polls = 0, cancelAtPoll = -1;
};

class CutOutLoopTest : public CutOutTest {
protected:
    // Every test starts with a 40 x 30 photo-like picture open.
    CutOutLoopTest() { openPicture(testpic::photoLike(40, 30, 3)); }

    // Frames over different parts of the picture, so their files differ.
    int addNamed(const std::string& name, int part)
    {
        // A 10 x 8 frame moved by (4, 3) per part: part 0 at (0, 0), part 2 at (8, 6), part 3 from
        // (12, 9) to (22, 17), all inside the picture.
        return addFrame({part * 4, part * 3, part * 4 + 10, part * 3 + 8}, name);
    }
    bool run(cutter::OverwriteMode mode, bool selectedOnly = false, std::string folder = {})
    {
        // An empty folder means the fixture's output folder; the scripted question and the
        // recorder are handed in on every run.
        return engine.CutOutFrames(*doc, folder.empty() ? out.path().string() : folder, mode, selectedOnly,
                                   {&question, &progress});
    }
    // Which frame part the file was cut from.
    core::Picture partPicture(int part)
    {
        core::CDibCtrl dib;
        return dib.CropPicture({part * 4, part * 3, part * 4 + 10, part * 3 + 8}, doc->picture());
    }
    bool fileIsPart(const std::string& file, int part) { return testpic::sameColours(partPicture(part), readBack(outFile(file))); }

    ScriptedOverwrite question;
    RecordingProgress progress;
};

TEST_F(CutOutLoopTest, RunsOverEveryFrameWithProgressTextsAndThumbnails)
{
    addNamed("a", 0);
    addNamed("b", 1);
    addNamed("c", 2);
    EXPECT_TRUE(run(cutter::kOverwriteAsk));
    // Percents are truncated: 1 of 3 is 33% and 2 of 3 is 66%, not 67%; each frame's text comes
    // before its bar step.
    EXPECT_EQ(progress.events, (Texts{"begin 3", "text a を切出中", "bar 1 33%", "text b を切出中", "bar 2 66%",
                                      "text c を切出中", "bar 3 100%", "end"}));
    // One 32 x 32 thumbnail per frame cut.
    EXPECT_EQ(progress.thumbnails, 3);
    EXPECT_EQ(progress.pumps, 1000) << "once for every slot";
    EXPECT_EQ(outputNames(), (std::set<std::string>{"a.bmp", "b.bmp", "c.bmp"}));
    EXPECT_TRUE(fileIsPart("b.bmp", 1));
}

TEST_F(CutOutLoopTest, SelectedOnlyCutsTheSelectionAndCountsIt)
{
    addNamed("a", 0);
    doc->SelectFrame(addNamed("b", 1));
    addNamed("c", 2);
    EXPECT_TRUE(run(cutter::kOverwriteAsk, true));
    // Only the selected frame counts in the total, so its single step reaches 100%.
    EXPECT_EQ(progress.events, (Texts{"begin 1", "text b を切出中", "bar 1 100%", "end"}));
    EXPECT_EQ(outputNames(), (std::set<std::string>{"b.bmp"}));
}

TEST_F(CutOutLoopTest, TwoFramesWithOneNameInEachOverwriteMode)
{
    struct Case {
        const char* what;
        cutter::OverwriteMode mode;
        std::vector<OverwriteAnswer> answers;
        bool completes;
        int filePart;   // the frame whose picture the file holds
    };
    // The first frame writes same.bmp from part 0 and the second collides with it; filePart says
    // which one the file holds at the end.
    const Case cases[] = {
        {"mode 0 replaces silently", cutter::kOverwriteAlways, {}, true, 1},
        {"mode 2 keeps the first", cutter::kOverwriteNever, {}, true, 0},
        {"はい replaces", cutter::kOverwriteAsk, {OverwriteAnswer::Yes}, true, 1},
        {"いいえ skips", cutter::kOverwriteAsk, {OverwriteAnswer::No}, true, 0},
        {"キャンセル stops", cutter::kOverwriteAsk, {OverwriteAnswer::Cancel}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file and the frames are reset for each case, so no collision carries over from the
        // case before.
        std::filesystem::remove(outFile("same.bmp"));
        doc->ClearFrames();
        addNamed("same", 0);
        addNamed("same", 1);
        question.answers.assign(c.answers.begin(), c.answers.end());
        question.asked.clear();
        EXPECT_EQ(run(c.mode), c.completes);
        // Only the ask mode asks, once, with the full path of the colliding file.
        EXPECT_EQ(question.asked, c.mode == cutter::kOverwriteAsk ? Texts{outFile("same.bmp")} : Texts{});
        EXPECT_TRUE(fileIsPart("same.bmp", c.filePart));
        EXPECT_EQ(outputNames(), (std::set<std::string>{"same.bmp"})) << "no temporary file stays";
    }
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(CutOutLoopTest, OverwriteAllMakesEveryLaterCollisionSilent)
{
    for (int part = 0; part < 4; ++part)
        addNamed("same", part);
    // One answer only: after OverwriteAll the later collisions must not ask, and nothing is
    // scripted for them.
    question.answers = {OverwriteAnswer::OverwriteAll};
    EXPECT_TRUE(run(cutter::kOverwriteAsk));
    EXPECT_EQ(question.asked.size(), 1u);
    // Part 3, the last frame, is what the file holds.
    EXPECT_TRUE(fileIsPart("same.bmp", 3));
}

TEST_F(CutOutLoopTest, NoInTheOverwriteQuestionComesAfterTheBarAdvanced)
{
    addNamed("x", 0);
    addNamed("x", 1);
    question.answers = {OverwriteAnswer::No};
    EXPECT_TRUE(run(cutter::kOverwriteAsk));
    // The skipped frame still shows its text and moves the bar to 100%.
    EXPECT_EQ(progress.events, (Texts{"begin 2", "text x を切出中", "bar 1 50%", "text x を切出中", "bar 2 100%", "end"}));
    EXPECT_EQ(progress.thumbnails, 1) << "the skipped frame was not cut";
}

TEST_F(CutOutLoopTest, AFileThatWasThereBeforeIsKeptUnlessTheModeSaysSo)
{
    addNamed("old", 1);
    { std::ofstream(outFile("old.bmp")) << "keep me"; }
    // Never also keeps a file that was in the folder before the run, not only files the run wrote.
    EXPECT_TRUE(run(cutter::kOverwriteNever));
    std::ifstream in(outFile("old.bmp"));
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "keep me");
    // Always replaces that file with the frame's picture.
    EXPECT_TRUE(run(cutter::kOverwriteAlways));
    EXPECT_TRUE(fileIsPart("old.bmp", 1));
}

TEST_F(CutOutLoopTest, CancelAsksAndYesStopsWhileNoGoesOn)
{
    for (bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "Yes" : "No");
        for (const auto& name : outputNames())
            std::filesystem::remove(outFile(name));
        doc->ClearFrames();
        addNamed("a", 0);
        addNamed("b", 1);
        // A fresh recorder, since the polls and events of the first pass would shift the cancel
        // poll.
        progress = RecordingProgress{};
        progress.cancelAtPoll = 2;   // pressed while frame 0 was cut
        prompter.answerYesNo(stop);
        prompter.clearShown();
        // Yes to the confirmation stops the run and makes it fail; no lets it finish with success.
        EXPECT_EQ(run(cutter::kOverwriteAsk), !stop);
        EXPECT_EQ(prompter.shown(), (Texts{"本当に中止しますか？"}));
        // Frame a is finished either way; b exists only when the run went on.
        const std::set<std::string> expected = stop ? std::set<std::string>{"a.bmp"} : std::set<std::string>{"a.bmp", "b.bmp"};
        EXPECT_EQ(outputNames(), expected);
        // The progress sink is ended even after a cancel.
        EXPECT_EQ(progress.events.back(), "end");
    }
}

TEST_F(CutOutLoopTest, AFailedFrameAsksWhetherToGoOn)
{
    for (bool goOn : {true, false}) {
        SCOPED_TRACE(goOn ? "Yes" : "No");
        for (const auto& name : outputNames())
            std::filesystem::remove(outFile(name));
        doc->ClearFrames();
        addNamed("a", 0);
        // This frame lies outside the 40 x 30 picture and fails; its full path, with the type's
        // extension, appears in the question.
        addFrame({100, 100, 120, 120}, "outside");
        addNamed("c", 2);
        prompter.answerYesNo(goOn);
        prompter.clearShown();
        // The run's result follows the answer: going on with c still counts as success.
        EXPECT_EQ(run(cutter::kOverwriteAsk), goOn);
        EXPECT_EQ(prompter.shown(), (Texts{outFile("outside.bmp") + " の切り出しに失敗しました。処理を続けますか？"}));
        const std::set<std::string> expected = goOn ? std::set<std::string>{"a.bmp", "c.bmp"} : std::set<std::string>{"a.bmp"};
        EXPECT_EQ(outputNames(), expected);
    }
}

TEST_F(CutOutLoopTest, AMissingFolderFailsEveryFrameWithTheQuestionAndTheReason)
{
    addNamed("a", 0);
    prompter.answerYesNo(false);
    // The run does not create the folder; the frame fails, and the message adds the system's
    // reason on a new line.
    EXPECT_FALSE(run(cutter::kOverwriteAsk, false, outFile("missing")));
    EXPECT_EQ(prompter.shown(), (Texts{outFile("missing/a.bmp")
                                       + " の切り出しに失敗しました。処理を続けますか？\nNo such file or directory"}));
}

TEST_F(CutOutLoopTest, ATrailingSeparatorGivesTheSamePaths)
{
    addNamed("t", 0);
    addNamed("t", 1);
    question.answers = {OverwriteAnswer::Yes};
    // Extra separators at the end are dropped: the question names the same path as with the plain
    // folder.
    EXPECT_TRUE(run(cutter::kOverwriteAsk, false, out.path().string() + "//"));
    EXPECT_EQ(question.asked, (Texts{outFile("t.bmp")}));
}

TEST_F(CutOutLoopTest, NonAsciiFoldersAreCreatedWithTheirParentsAndCutInto)
{
    const std::string folder = outFile("出力/画像　２/表示ソフト");   // "ソ" and "表" end in 0x5C in Shift-JIS
    // Returns 0 once the folder and all its missing parents exist.
    ASSERT_EQ(cutter::MakeFolderWithParents(folder), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(cutter::MakeFolderWithParents(folder + "/"), 0) << "an existing folder is fine";
    addNamed("能力", 0);
    EXPECT_TRUE(run(cutter::kOverwriteAsk, false, folder));
    // The frame's non-ASCII name is used unchanged as the file name.
    EXPECT_TRUE(std::filesystem::exists(folder + "/能力.bmp"));
}

TEST_F(CutOutLoopTest, FolderCreationFailsWhenAFileIsInTheWay)
{
    { std::ofstream(outFile("plain")) << "x"; }
    // A file as a parent, a file at the folder's own path and an empty path each give -1.
    EXPECT_EQ(cutter::MakeFolderWithParents(outFile("plain/sub")), -1);
    EXPECT_EQ(cutter::MakeFolderWithParents(outFile("plain")), -1);
    EXPECT_EQ(cutter::MakeFolderWithParents(""), -1);
}

} // namespace
} // namespace cuttest
