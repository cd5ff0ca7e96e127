#include "doc_fixture.h"

namespace doctest {
namespace {

std::vector<WkFrame> tableOf(const CTrimoraDoc& doc)
{
    std::vector<WkFrame> out;
    for (int i = 0; i < cutter::kFrameLimit; ++i)
        out.push_back(doc.GetFrame(i));
    return out;
}

struct Counters {
    int frames, selected, key;
    bool operator==(const Counters&) const = default;
};
Counters countersOf(const CTrimoraDoc& doc)
{
    return {doc.FrameCount(), doc.SelectedCount(), doc.KeyIndex()};
}

TEST_F(DocTest, UndoThenRedoRestoresEverythingExactly)
{
    addFrame({0, 0, 10, 10});
    addFrame({20, 0, 40, 10});
    doc->SelectAll();
    const auto before = tableOf(*doc);
    const Counters beforeCounters = countersOf(*doc);

    doc->SaveUndo();
    EXPECT_TRUE(doc->canUndo());
    EXPECT_FALSE(doc->canRedo());
    doc->AlignSelected(cutter::cmd::kAlignTop);
    doc->DeleteSelected();
    addFrame({5, 5, 6, 6});
    doc->GetFrame(0).outputName = "renamed";
    const auto after = tableOf(*doc);
    const Counters afterCounters = countersOf(*doc);

    doc->SwapUndo();   // undo
    EXPECT_EQ(tableOf(*doc), before);
    EXPECT_EQ(countersOf(*doc), beforeCounters);
    EXPECT_FALSE(doc->canUndo());
    EXPECT_TRUE(doc->canRedo());

    doc->SwapUndo();   // redo
    EXPECT_EQ(tableOf(*doc), after);
    EXPECT_EQ(countersOf(*doc), afterCounters);
    EXPECT_TRUE(doc->canUndo());

    doc->SwapUndo();   // a second undo undoes again
    EXPECT_EQ(tableOf(*doc), before);
}

TEST_F(DocTest, SwapLeavingNothingSelectedClearsTheUnsavedFlag)
{
    addFrame({0, 0, 10, 10});
    doc->SaveUndo();   // snapshot: one frame, nothing selected
    doc->SelectAll();
    doc->setFramesUnsaved(true);
    doc->SwapUndo();
    EXPECT_FALSE(doc->framesUnsaved());

    doc->setFramesUnsaved(true);
    doc->SwapUndo();   // back to the selected state: the flag stays
    EXPECT_TRUE(doc->framesUnsaved());
}

TEST_F(DocTest, ClearUndoDisablesBothCommandsAndTheSwap)
{
    EXPECT_FALSE(doc->canUndo());
    EXPECT_FALSE(doc->canRedo());
    addFrame({0, 0, 10, 10});
    doc->SaveUndo();
    addFrame({0, 0, 10, 10});
    doc->ClearUndo();
    EXPECT_FALSE(doc->canUndo());
    EXPECT_FALSE(doc->canRedo());
    doc->SwapUndo();
    EXPECT_EQ(doc->FrameCount(), 2);
}

} // namespace
} // namespace doctest
