// The two commands around the conversion and the trimming: the questions, the order in
// which the windows hear of it, the status text, the frames dropped, undo cleared.

#include "convert_fixture.h"

#include "cutter/convert/source_commands.h"

namespace converttest {
namespace {

using cutter::ConvertSourceCommand;
using cutter::TrimSourceCommand;

class SourceCommandTest : public ConvertTest {
protected:
    // Records the wait cursor among the observer's events.
    cutter::BusyCursor busy()
    {
        return [this](bool on) { events.events.push_back(on ? "busy" : "idle"); };
    }
};

TEST_F(SourceCommandTest, ShrinkingDropsTheFramesBeyondTheNewEdgesOnly)
{
    open(testpic::photoLike(200, 100));
    const int inside = addFrame({10, 10, 90, 40});
    const int right = addFrame({95, 0, 101, 10});
    const int below = addFrame({0, 45, 10, 51});
    const int edge = addFrame({0, 0, 100, 50});
    doc->SaveUndo();
    GConvSettings s;
    s.magnification = 50;
    store(s);
    prompter.answerYesNo(true);

    ASSERT_TRUE(ConvertSourceCommand(*doc, profile, busy()));
    EXPECT_EQ(prompter.shown(), (Texts{std::string(kConvertQuestion), std::string(kFramesOutside)}));
    EXPECT_EQ(events.events, (Texts{"busy", "release", "converted", "idle", "status   元画像サイズ 100 X 50", "update"}));
    EXPECT_TRUE(doc->IsFrame(inside));
    EXPECT_TRUE(doc->IsFrame(edge));
    EXPECT_FALSE(doc->IsFrame(right));
    EXPECT_FALSE(doc->IsFrame(below));
    EXPECT_EQ(doc->GetFrame(inside).rect, (Rect{10, 10, 90, 40}));
    EXPECT_TRUE(doc->framesUnsaved());
    EXPECT_FALSE(doc->undoAvailable());
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(SourceCommandTest, NoFrameLeftClearsTheUnsavedFlag)
{
    open(testpic::photoLike(60, 40));
    addFrame({40, 0, 60, 10});
    GConvSettings s;
    s.magnification = 50;
    store(s);
    prompter.answerYesNo(true);
    ASSERT_TRUE(ConvertSourceCommand(*doc, profile));
    EXPECT_EQ(doc->FrameCount(), 0);
    EXPECT_FALSE(doc->framesUnsaved());
}

TEST_F(SourceCommandTest, NoToTheConversionQuestionChangesNothing)
{
    open(testpic::photoLike(60, 40));
    const core::Picture before = doc->picture();
    addFrame({40, 0, 60, 10});
    doc->SaveUndo();
    prompter.answerYesNo(false);
    EXPECT_FALSE(ConvertSourceCommand(*doc, profile, busy()));
    EXPECT_EQ(prompter.shown(), (Texts{std::string(kConvertQuestion)}));
    EXPECT_TRUE(events.events.empty());
    EXPECT_TRUE(doc->picture().sharesBlockWith(before));
    EXPECT_TRUE(doc->undoAvailable());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(SourceCommandTest, ARefusedConversionStillRefreshesTheWindows)
{
    open(testpic::make(5000, 20, 1, {0, 0xFFFFFF}));
    const core::Picture before = doc->picture();
    const int frame = addFrame({0, 0, 5000, 20});
    doc->SaveUndo();
    GConvSettings s;
    s.magnification = 200;
    store(s);
    prompter.answerYesNo(true);
    EXPECT_FALSE(ConvertSourceCommand(*doc, profile));
    EXPECT_EQ(prompter.shown(), (Texts{std::string(kConvertQuestion), std::string(kLimitMessage)}));
    EXPECT_EQ(events.events, (Texts{"release", "converted", "status   元画像サイズ 5000 X 20", "update"}));
    EXPECT_TRUE(doc->picture().sharesBlockWith(before));
    EXPECT_TRUE(doc->IsFrame(frame));
    EXPECT_FALSE(doc->undoAvailable());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(SourceCommandTest, TrimmingLeavesTheFramesPictureAndNoFrames)
{
    const auto pic = testpic::photoLike(40, 30);
    open(pic);
    addFrame({0, 0, 5, 5});
    const int chosen = addFrame({12, 8, 22, 18});
    addFrame({30, 20, 40, 30});
    doc->SelectFrame(chosen);
    doc->SaveUndo();
    prompter.answerYesNo(true);

    ASSERT_TRUE(TrimSourceCommand(*doc, busy()));
    EXPECT_EQ(prompter.shown(), (Texts{std::string(kTrimQuestion)}));
    EXPECT_EQ(events.events, (Texts{"busy", "release", "status   元画像サイズ 10 X 10", "trimmed", "idle", "update"}));
    Rect r;
    ASSERT_TRUE(doc->PictureRect(r));
    EXPECT_EQ(r, (Rect{0, 0, 10, 10}));
    EXPECT_EQ(testpic::pixel(doc->picture(), 0, 0), testpic::pixel(pic, 12, 8));
    EXPECT_EQ(testpic::pixel(doc->picture(), 9, 9), testpic::pixel(pic, 21, 17));
    EXPECT_EQ(doc->FrameCount(), 0);
    EXPECT_EQ(doc->SelectedCount(), 0);
    EXPECT_FALSE(doc->framesUnsaved());
    EXPECT_FALSE(doc->undoAvailable());
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(SourceCommandTest, NoToTheTrimQuestionOrAFailedTrimKeepsTheFrames)
{
    open(testpic::photoLike(40, 30));
    const int chosen = addFrame({12, 8, 22, 18});
    doc->SelectFrame(chosen);
    doc->SaveUndo();
    prompter.answerYesNo(false);
    EXPECT_FALSE(TrimSourceCommand(*doc));
    EXPECT_TRUE(events.events.empty());
    EXPECT_TRUE(doc->IsFrame(chosen));

    // A frame beyond the picture (moved there by keys) trims nothing.
    doc->GetFrame(chosen).rect = {40, 0, 50, 10};
    prompter.answerYesNo(true);
    EXPECT_FALSE(TrimSourceCommand(*doc));
    EXPECT_EQ(events.events, (Texts{"release", "trimmed", "update"}));
    EXPECT_TRUE(doc->IsFrame(chosen));
    EXPECT_TRUE(doc->framesUnsaved());
    EXPECT_TRUE(doc->undoAvailable());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(SourceCommandTest, TheCommandsAreEnabledByPictureAndSelection)
{
    EXPECT_FALSE(cutter::CanConvertSource(*doc));
    EXPECT_FALSE(cutter::CanTrimSource(*doc));
    open(testpic::photoLike(40, 30));
    EXPECT_TRUE(cutter::CanConvertSource(*doc));
    const int a = addFrame({0, 0, 5, 5});
    const int b = addFrame({5, 5, 9, 9});
    EXPECT_FALSE(cutter::CanTrimSource(*doc));
    doc->SelectFrame(a);
    EXPECT_TRUE(cutter::CanTrimSource(*doc));
    doc->SelectFrame(b);
    EXPECT_FALSE(cutter::CanTrimSource(*doc));
}

} // namespace
} // namespace converttest
