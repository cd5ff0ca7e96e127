#include "doc_fixture.h"

namespace doctest {
namespace {

TEST_F(DocTest, NewFrameTakesTheLowestFreeSlotAndItsNumber)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(addFrame({0, 0, 10, 10}), i);
    // The title of a new document is "無題" without a ".", so "%D" is empty.
    EXPECT_EQ(doc->GetFrame(3).outputName, "-4");

    doc->DeleteFrame(0);
    EXPECT_EQ(doc->FrameCount(), 3);
    doc->DefaultFrame().magnification = 250;
    const int slot = doc->NewFrame();
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(doc->GetFrame(0).outputName, "-1");
    EXPECT_EQ(doc->GetFrame(0).magnification, 250);
    EXPECT_EQ(doc->GetFrame(0).state, cutter::kFrameUsed);
    EXPECT_EQ(doc->GetFrame(0).rect, (Rect{0, 0, 10, 10}));
    EXPECT_EQ(doc->FrameCount(), 4);
}

TEST_F(DocTest, NumbersFollowTheSlotWithStartAndStep)
{
    doc->DefaultFrame().outputName = "img$(10,5,3)";
    doc->RenameAllFrames("photo");
    EXPECT_EQ(doc->GetFrame(0).outputName, "img010");
    EXPECT_EQ(doc->GetFrame(999).outputName, "img5005");
    addFrame({});
    addFrame({});
    EXPECT_EQ(doc->GetFrame(1).outputName, "img015");
}

TEST_F(DocTest, The1001stFrameFailsAndChangesNothing)
{
    for (int i = 0; i < cutter::kFrameLimit; ++i)
        ASSERT_EQ(doc->NewFrame(), i);
    doc->setFramesUnsaved(false);
    const WkFrame last = doc->GetFrame(999);
    EXPECT_EQ(doc->NewFrame(), -1);
    EXPECT_EQ(doc->FrameCount(), cutter::kFrameLimit);
    EXPECT_FALSE(doc->framesUnsaved());
    EXPECT_EQ(doc->GetFrame(999), last);
}

TEST_F(DocTest, DeleteFrameUnselectsAndFreesTheKey)
{
    addFrame({0, 0, 10, 10});
    addFrame({20, 0, 30, 10});
    doc->SelectAll();
    ASSERT_EQ(doc->KeyIndex(), 1);
    doc->setFramesUnsaved(false);
    doc->DeleteFrame(1);
    EXPECT_EQ(doc->FrameCount(), 1);
    EXPECT_EQ(doc->SelectedCount(), 1);
    EXPECT_EQ(doc->KeyIndex(), -1);
    EXPECT_TRUE(doc->framesUnsaved());
    doc->DeleteFrame(1);   // a free slot: nothing happens
    EXPECT_EQ(doc->FrameCount(), 1);
}

TEST_F(DocTest, DeleteSelectedFreesOnlySelectedFramesAndClearsTheUnsavedFlag)
{
    for (int i = 0; i < 4; ++i)
        addFrame({i * 20, 0, i * 20 + 10, 10});
    doc->SelectFrame(1);
    doc->SelectFrame(3);
    doc->DeleteSelected();
    EXPECT_EQ(doc->FrameCount(), 2);
    EXPECT_EQ(doc->SelectedCount(), 0);
    EXPECT_TRUE(doc->IsFrame(0));
    EXPECT_FALSE(doc->IsFrame(1));
    EXPECT_TRUE(doc->IsFrame(2));
    EXPECT_FALSE(doc->IsFrame(3));
    EXPECT_FALSE(doc->framesUnsaved());
}

TEST_F(DocTest, ClearFramesKeepsNamesAndProperties)
{
    addFrame({5, 5, 50, 50});
    doc->GetFrame(0).outputType = 7;
    doc->SelectAll();
    doc->ClearFrames();
    EXPECT_EQ(doc->FrameCount(), 0);
    EXPECT_EQ(doc->SelectedCount(), 0);
    EXPECT_EQ(doc->KeyIndex(), -1);
    EXPECT_FALSE(doc->IsFrame(0));
    EXPECT_EQ(doc->GetFrame(0).outputType, 7);
    EXPECT_EQ(doc->GetFrame(0).outputName, "-1");
}

TEST_F(DocTest, SelectAndUnselectKeepTheCountHonest)
{
    addFrame({});
    doc->SelectFrame(0);
    doc->SelectFrame(0);   // already selected
    doc->SelectFrame(5);   // free slot
    doc->SelectFrame(-1);
    doc->SelectFrame(1000);
    EXPECT_EQ(doc->SelectedCount(), 1);
    doc->UnselectFrame(0);
    doc->UnselectFrame(0);
    EXPECT_EQ(doc->SelectedCount(), 0);
    EXPECT_FALSE(doc->IsFrame(-1));
    EXPECT_FALSE(doc->IsSelected(1000));
}

TEST_F(DocTest, SelectionWalkVisitsSelectedFramesInSlotOrder)
{
    for (int i = 0; i < 6; ++i)
        addFrame({});
    for (int i : {4, 1, 5})
        doc->SelectFrame(i);
    std::vector<int> seen;
    for (WkFrame* f = doc->FirstSelected(); f != nullptr; f = doc->NextSelected()) {
        seen.push_back(doc->selectionCursor());
        EXPECT_EQ(f, &doc->GetFrame(doc->selectionCursor()));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(doc->NextSelected(), nullptr);
}

TEST_F(DocTest, RenameAllFramesNamesFreeSlotsToo)
{
    doc->RenameAllFrames("a.b");
    EXPECT_EQ(doc->GetFrame(0).outputName, "a.b-1");
    EXPECT_EQ(doc->GetFrame(999).outputName, "a.b-1000");
    EXPECT_EQ(doc->FrameCount(), 0);
}

} // namespace
} // namespace doctest
