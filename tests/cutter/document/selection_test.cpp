#include "doc_fixture.h"

namespace doctest {
namespace {

class SelectionTest : public DocTest {
protected:
    // Slots 0..3: two overlapping frames at the left, two apart on the right.
    SelectionTest()
    {
        addFrame({0, 0, 100, 100});
        addFrame({50, 50, 150, 150});
        addFrame({200, 0, 300, 100});
        addFrame({400, 0, 500, 100});
    }
    std::vector<int> selected() const
    {
        std::vector<int> out;
        for (int i = 0; i < cutter::kFrameLimit; ++i)
            if (doc->IsSelected(i))
                out.push_back(i);
        return out;
    }
};

TEST_F(SelectionTest, SelectAllMakesTheHighestChangedFrameTheKey)
{
    doc->SelectFrame(3);
    doc->SelectAll();
    EXPECT_EQ(doc->KeyIndex(), 2);
    EXPECT_EQ(doc->SelectedCount(), 4);
    // Everything already selected: no key, so alignment has nothing to align to.
    doc->SelectAll();
    EXPECT_EQ(doc->KeyIndex(), -1);
    const Rect before = rectOf(0);
    doc->AlignSelected(cutter::cmd::kAlignLeft);
    EXPECT_EQ(rectOf(0), before);
    EXPECT_EQ(rectOf(1), (Rect{50, 50, 150, 150}));
}

TEST_F(SelectionTest, DeselectAllClearsSelectionAndKey)
{
    doc->SelectAll();
    doc->DeselectAll();
    EXPECT_EQ(doc->SelectedCount(), 0);
    EXPECT_EQ(doc->KeyIndex(), -1);
    EXPECT_EQ(doc->FrameCount(), 4);
}

TEST_F(SelectionTest, SelectAtHitsTheLowestSlotWithHalfOpenEdges)
{
    struct Case {
        Point p;
        int hit;
    } cases[] = {
        {{60, 60}, 0}, {{100, 60}, 1}, {{99, 99}, 0}, {{150, 150}, -1}, {{149, 149}, 1},
        {{0, 0}, 0}, {{-1, 0}, -1}, {{300, 50}, -1}, {{450, 99}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "point " << c.p.x << "," << c.p.y);
        EXPECT_EQ(doc->SelectAt(c.p, cutter::kSelectReplace), c.hit);
        EXPECT_EQ(selected(), c.hit < 0 ? std::vector<int>{} : std::vector<int>{c.hit});
        EXPECT_EQ(doc->KeyIndex(), c.hit);
    }
}

TEST_F(SelectionTest, SelectAtToggleMovesTheKeyToTheHighestStillSelected)
{
    EXPECT_EQ(doc->SelectAt({210, 10}, cutter::kSelectToggle), 2);
    EXPECT_EQ(doc->SelectAt({10, 10}, cutter::kSelectToggle), 0);
    EXPECT_EQ(doc->SelectAt({410, 10}, cutter::kSelectToggle), 3);
    EXPECT_EQ(doc->KeyIndex(), 3);
    EXPECT_EQ(selected(), (std::vector<int>{0, 2, 3}));

    EXPECT_EQ(doc->SelectAt({410, 10}, cutter::kSelectToggle), 3);   // unselects 3
    EXPECT_EQ(doc->KeyIndex(), 2);
    EXPECT_EQ(doc->SelectAt({210, 10}, cutter::kSelectToggle), 2);
    EXPECT_EQ(doc->KeyIndex(), 0);
    EXPECT_EQ(doc->SelectAt({10, 10}, cutter::kSelectToggle), 0);
    EXPECT_EQ(doc->KeyIndex(), -1);
    EXPECT_EQ(doc->SelectedCount(), 0);

    // A miss in toggle mode leaves the selection alone.
    doc->SelectFrame(1);
    EXPECT_EQ(doc->SelectAt({350, 10}, cutter::kSelectToggle), -1);
    EXPECT_EQ(selected(), (std::vector<int>{1}));
}

TEST_F(SelectionTest, SelectInRectTakesOnlyWhollyContainedFrames)
{
    doc->SelectFrame(3);
    EXPECT_EQ(doc->SelectInRect({0, 0, 300, 150}, cutter::kSelectReplace), 3);
    EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(doc->KeyIndex(), 2);
    // One pixel short on the right edge leaves slot 2 out.
    EXPECT_EQ(doc->SelectInRect({0, 0, 299, 150}, cutter::kSelectReplace), 2);
    EXPECT_EQ(doc->KeyIndex(), 1);
}

TEST_F(SelectionTest, SelectInRectToggleKeyEndsOnTheLastChange)
{
    doc->SelectFrame(0);
    doc->SelectFrame(3);
    // Visits 0 (unselected: key -1), 1 (selected: key 1), 2 (selected: key 2).
    EXPECT_EQ(doc->SelectInRect({0, 0, 300, 150}, cutter::kSelectToggle), 3);
    EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(doc->KeyIndex(), 2);
    // Visits 2 (unselected) then 3 (unselected): the key ends at -1.
    EXPECT_EQ(doc->SelectInRect({200, 0, 500, 100}, cutter::kSelectToggle), 1);
    EXPECT_EQ(doc->KeyIndex(), -1);
}

TEST_F(SelectionTest, SelectedBoundsIsTheUnionOfTheSelection)
{
    Rect bounds{1, 2, 3, 4};
    EXPECT_FALSE(doc->SelectedBounds(bounds));
    doc->SelectFrame(1);
    doc->SelectFrame(2);
    ASSERT_TRUE(doc->SelectedBounds(bounds));
    EXPECT_EQ(bounds, (Rect{50, 0, 300, 150}));
}

} // namespace
} // namespace doctest
