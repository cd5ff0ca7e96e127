#include "doc_fixture.h"

namespace doctest {
namespace {

TEST_F(DocTest, CopyKeepsFramesRelativeToTheSelectionCorner)
{
    doc->CopyFrames();   // nothing selected: nothing copied
    EXPECT_EQ(doc->clipboardCount(), 0);

    addFrame({100, 200, 150, 260});
    addFrame({0, 0, 5, 5});
    addFrame({120, 180, 130, 190});
    doc->GetFrame(2).magnification = 300;
    doc->SelectFrame(0);
    doc->SelectFrame(2);
    doc->CopyFrames();
    ASSERT_EQ(doc->clipboardCount(), 2);
    EXPECT_EQ(doc->clipboardFrame(0).rect, (Rect{0, 20, 50, 80}));
    EXPECT_EQ(doc->clipboardFrame(1).rect, (Rect{20, 0, 30, 10}));
    EXPECT_EQ(doc->clipboardFrame(1).magnification, 300);
    EXPECT_EQ(doc->FrameCount(), 3);
}

TEST_F(DocTest, CutFreesTheSelectionWithoutTouchingTheUnsavedFlag)
{
    addFrame({10, 10, 20, 20});
    addFrame({30, 30, 40, 40});
    doc->SelectAt({35, 35}, cutter::kSelectReplace);
    doc->setFramesUnsaved(false);
    doc->CutFrames();
    EXPECT_EQ(doc->clipboardCount(), 1);
    EXPECT_EQ(doc->FrameCount(), 1);
    EXPECT_EQ(doc->SelectedCount(), 0);
    EXPECT_FALSE(doc->IsFrame(1));
    EXPECT_FALSE(doc->framesUnsaved());
}

TEST_F(DocTest, PasteTakesFreshSlotsAndNamesAndBecomesTheSelection)
{
    addFrame({10, 10, 20, 20});
    addFrame({30, 30, 45, 40});
    doc->GetFrame(1).outputType = 4;
    doc->SelectAll();
    doc->CopyFrames();
    doc->DeleteFrame(0);
    doc->SelectFrame(1);

    ASSERT_TRUE(doc->PasteFrames({100, 200}));
    EXPECT_EQ(doc->FrameCount(), 3);
    EXPECT_EQ(doc->SelectedCount(), 2);
    EXPECT_EQ(doc->KeyIndex(), -1);
    EXPECT_FALSE(doc->IsSelected(1));   // the old selection was dropped
    // Slot 0 was free again: the first pasted frame lands there with slot 0's name.
    EXPECT_EQ(doc->GetFrame(0).rect, (Rect{100, 200, 110, 210}));
    EXPECT_EQ(doc->GetFrame(0).outputName, "-1");
    EXPECT_EQ(doc->GetFrame(2).rect, (Rect{120, 220, 135, 230}));
    EXPECT_EQ(doc->GetFrame(2).outputName, "-3");
    EXPECT_EQ(doc->GetFrame(2).outputType, 4);
    EXPECT_TRUE(doc->IsSelected(0));
    EXPECT_TRUE(doc->IsSelected(2));
    EXPECT_TRUE(doc->framesUnsaved());
}

TEST_F(DocTest, PastingUpToTheLimitWorksAndOneMoreIsRefused)
{
    for (int i = 0; i < 10; ++i)
        addFrame({i, 0, i + 1, 1});
    doc->SelectAll();
    doc->CopyFrames();
    while (doc->FrameCount() < cutter::kFrameLimit - 10)
        addFrame({0, 0, 1, 1});
    ASSERT_TRUE(doc->PasteFrames({0, 0}));
    EXPECT_EQ(doc->FrameCount(), cutter::kFrameLimit);

    doc->DeleteFrame(500);
    EXPECT_FALSE(doc->PasteFrames({0, 0}));
    EXPECT_EQ(prompter.shown(), (Texts{"貼り付けすると枠の数が規定数(1000)を超えます。"}));
    EXPECT_EQ(doc->FrameCount(), cutter::kFrameLimit - 1);
    EXPECT_EQ(doc->SelectedCount(), 0);
}

} // namespace
} // namespace doctest
