#include "doc_fixture.h"

#include <algorithm>
#include <array>
#include <climits>

namespace doctest {
namespace {

namespace cmd = cutter::cmd;

class ArrangementTest : public DocTest {
protected:
    // Key (slot 0) and one other frame, both selected with slot 0 as the key.
    void keyAndOther(Rect key, Rect other)
    {
        doc->ClearFrames();
        addFrame(key);
        addFrame(other);
        addFrame({1000, 1000, 1001, 1001});   // never selected: never moves
        doc->SelectAt({key.left, key.top}, cutter::kSelectReplace);
        doc->SelectFrame(1);
        ASSERT_EQ(doc->KeyIndex(), 0);
    }
    void expectUntouchedBystanders(Rect key)
    {
        EXPECT_EQ(rectOf(0), key);
        EXPECT_EQ(rectOf(2), (Rect{1000, 1000, 1001, 1001}));
    }
};

TEST_F(ArrangementTest, AlignmentMovesEveryOtherSelectedFrameToTheKey)
{
    const Rect key{10, 20, 110, 70};
    const Rect other{200, 300, 233, 317};
    struct Case {
        int command;
        Rect expected;
    } cases[] = {
        {cmd::kAlignLeft, {10, 300, 43, 317}},
        {cmd::kAlignHorizontalCentre, {44, 300, 77, 317}},   // 100/2 + 10 - 33/2
        {cmd::kAlignRight, {77, 300, 110, 317}},
        {cmd::kAlignTop, {200, 20, 233, 37}},
        {cmd::kAlignVerticalCentre, {200, 37, 233, 54}},     // 50/2 + 20 - 17/2
        {cmd::kAlignBottom, {200, 53, 233, 70}},
        {cmd::kSameWidth, {200, 300, 300, 317}},
        {cmd::kSameHeight, {200, 300, 233, 350}},
        {cmd::kSameSize, {200, 300, 300, 350}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        keyAndOther(key, other);
        if (c.command >= cmd::kSameWidth)
            doc->SameSizeSelected(c.command);
        else
            doc->AlignSelected(c.command);
        EXPECT_EQ(rectOf(1), c.expected);
        expectUntouchedBystanders(key);
    }
}

TEST_F(ArrangementTest, CentreHalvesTruncateTowardZero)
{
    // A key of negative width: -5 / 2 is -2, not -3.
    addFrame({0, 0, 10, 10});
    addFrame({0, 0, -5, -5});
    doc->SelectAll();
    ASSERT_EQ(doc->KeyIndex(), 1);
    doc->AlignSelected(cmd::kAlignHorizontalCentre);
    EXPECT_EQ(rectOf(0), (Rect{-7, 0, 3, 10}));
}

TEST_F(ArrangementTest, NothingMovesWithoutTwoSelectedAndAKey)
{
    addFrame({0, 0, 10, 10});
    addFrame({50, 50, 70, 70});
    doc->SelectAt({5, 5}, cutter::kSelectReplace);   // one selected
    doc->AlignSelected(cmd::kAlignLeft);
    doc->SameSizeSelected(cmd::kSameSize);
    EXPECT_EQ(rectOf(1), (Rect{50, 50, 70, 70}));
    doc->SelectFrame(1);
    doc->DeleteFrame(0);   // the key goes
    addFrame({0, 0, 10, 10});
    doc->SelectFrame(0);
    doc->AlignSelected(cmd::kAlignLeft);
    EXPECT_EQ(rectOf(1), (Rect{50, 50, 70, 70}));
}

TEST_F(ArrangementTest, EvenSpacingKeepsFirstAndChainsTheGap)
{
    // Slot order differs from centre order; the gap (100 - 0 - 161) / 2 truncates to -30.
    addFrame({20, 0, 100, 10});   // centre 60
    addFrame({0, 0, 50, 10});     // centre 25
    addFrame({30, 0, 61, 10});    // centre 45
    addFrame({500, 0, 510, 10});  // not selected
    for (int i = 0; i < 3; ++i)
        doc->SelectFrame(i);
    doc->SpaceSelected(cmd::kSpaceAcross);
    EXPECT_EQ(rectOf(1), (Rect{0, 0, 50, 10}));
    EXPECT_EQ(rectOf(2), (Rect{20, 0, 51, 10}));
    EXPECT_EQ(rectOf(0), (Rect{21, 0, 101, 10}));
    EXPECT_EQ(rectOf(3), (Rect{500, 0, 510, 10}));
}

TEST_F(ArrangementTest, VerticalSpacingAndTheThreeFrameMinimum)
{
    addFrame({0, 0, 10, 10});
    addFrame({0, 100, 10, 131});
    addFrame({0, 50, 10, 70});
    doc->SelectFrame(0);
    doc->SelectFrame(1);
    doc->SpaceSelected(cmd::kSpaceDown);   // two selected: nothing happens
    EXPECT_EQ(rectOf(2), (Rect{0, 50, 10, 70}));
    doc->SelectFrame(2);
    doc->SpaceSelected(cmd::kSpaceDown);   // gap (131 - 0 - 61) / 2 = 35
    EXPECT_EQ(rectOf(0), (Rect{0, 0, 10, 10}));
    EXPECT_EQ(rectOf(2), (Rect{0, 45, 10, 65}));
    EXPECT_EQ(rectOf(1), (Rect{0, 100, 10, 131}));
}

TEST_F(ArrangementTest, CoincidentCentresGiveTheLayoutOfSomeOrder)
{
    const std::array<Rect, 3> start{{{0, 0, 10, 10}, {-5, 0, 15, 10}, {2, 0, 8, 10}}};
    for (const Rect& r : start)
        doc->SelectFrame(addFrame(r));
    doc->SpaceSelected(cmd::kSpaceAcross);
    const std::array<Rect, 3> actual{rectOf(0), rectOf(1), rectOf(2)};

    // The layout every order would give; the result must be one of them.
    std::array<int, 3> order{0, 1, 2};
    bool matched = false;
    do {
        std::array<Rect, 3> expected = start;
        const int gap = (start[order[2]].right - start[order[0]].left - 36) / 2;
        for (int k = 1; k < 3; ++k) {
            Rect& r = expected[order[k]];
            const int w = r.width();
            r.left = expected[order[k - 1]].right + gap;
            r.right = r.left + w;
        }
        matched = matched || expected == actual;
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_TRUE(matched) << ::testing::PrintToString(actual);
}

TEST_F(ArrangementTest, MappingScalesAboutTheOriginsAndTruncates)
{
    WkFrame f;
    f.rect = {10, 10, 50, 50};
    CTrimoraDoc::MapFrame({0, 0, 100, 100}, {10, 20, 210, 70}, f);
    EXPECT_EQ(f.rect, (Rect{30, 25, 110, 45}));

    // 0.3 x 3 - 100 + 0.5 = -98.6 truncates to -98, not -99.
    f.rect = {3, 0, 5, 10};
    CTrimoraDoc::MapFrame({0, 0, 10, 10}, {-100, 0, -97, 10}, f);
    EXPECT_EQ(f.rect, (Rect{-98, 0, -98, 10}));

    // A group of no width moves instead of dividing by nothing.
    f.rect = {5, 5, 5, 9};
    CTrimoraDoc::MapFrame({5, 5, 5, 9}, {20, 5, 40, 13}, f);
    EXPECT_EQ(f.rect, (Rect{20, 5, 20, 13}));
}

TEST_F(ArrangementTest, MapSelectedMovesOnlyTheSelection)
{
    addFrame({0, 0, 10, 10});
    addFrame({10, 10, 20, 20});
    doc->SelectFrame(1);
    doc->MapSelected({0, 0, 20, 20}, {0, 0, 40, 40});
    EXPECT_EQ(rectOf(0), (Rect{0, 0, 10, 10}));
    EXPECT_EQ(rectOf(1), (Rect{20, 20, 40, 40}));
}

TEST_F(ArrangementTest, ExtremeCoordinatesStayDefined)
{
    // Rectangles from a damaged frame info file: every operation must stay within 32 bits.
    addFrame({INT_MIN, INT_MIN, INT_MAX, INT_MAX});
    addFrame({INT_MAX, INT_MAX, INT_MIN, INT_MIN});
    addFrame({-7, INT_MAX - 1, INT_MAX, INT_MIN + 3});
    doc->SelectAll();
    for (int c : {cmd::kAlignLeft, cmd::kAlignHorizontalCentre, cmd::kAlignRight, cmd::kAlignTop,
                  cmd::kAlignVerticalCentre, cmd::kAlignBottom})
        doc->AlignSelected(c);
    for (int c : {cmd::kSameWidth, cmd::kSameHeight, cmd::kSameSize})
        doc->SameSizeSelected(c);
    doc->SpaceSelected(cmd::kSpaceAcross);
    doc->SpaceSelected(cmd::kSpaceDown);
    doc->MapSelected({0, 0, 1, 1}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX});
    doc->MapSelected({INT_MIN, 0, INT_MAX, 1}, {0, 0, 1, 1});
    doc->CopyFrames();
    EXPECT_TRUE(doc->PasteFrames({INT_MAX, INT_MAX}));
    EXPECT_EQ(doc->FrameCount(), 6);
}

} // namespace
} // namespace doctest
