// Frame meshes: the sums the dialog checks against the picture, the settings it keeps,
// and creating the frames in the document within the frame limit.
#include "cutter/document/frame_mesh.h"
#include "doc_fixture.h"

namespace doctest {
namespace {

using cutter::MeshParams;

const MeshParams kTenByTen{0, 0, 100, 100, 10, 10, 10, 10};

TEST(FrameMeshSums, ATenByTenMeshNeeds1090By1090)
{
    const cutter::MeshSums sums = cutter::meshSums(kTenByTen);
    EXPECT_EQ(sums.x, 1090);
    EXPECT_EQ(sums.y, 1090);
    EXPECT_TRUE(cutter::meshFits(sums, 1090, 1090));
    EXPECT_FALSE(cutter::meshFits(sums, 1089, 1090));
    EXPECT_FALSE(cutter::meshFits(sums, 1090, 1089));
    EXPECT_EQ(cutter::meshTooLargeMessage(sums), "枠が元画像のサイズを超えます。\nX-SUM=1090, Y-SUM=1090");
}

TEST(FrameMeshSums, OffsetAndSingleFrameCount)
{
    const cutter::MeshSums sums = cutter::meshSums(MeshParams{7, 3, 50, 20, 4096, 9, 1, 3});
    EXPECT_EQ(sums.x, 57);            // one column: no gap counted
    EXPECT_EQ(sums.y, 3 * 20 + 2 * 9 + 3);
}

TEST(FrameMeshSettings, DefaultsThenRoundTripInFieldOrder)
{
    testpic::InMemoryProfile profile;
    EXPECT_EQ(cutter::readMeshSettings(profile), (MeshParams{0, 0, 100, 100, 10, 10, 1, 1}));
    const MeshParams p{1, 2, 3, 4, 5, 6, 7, 8};
    cutter::writeMeshSettings(profile, p);
    EXPECT_EQ(cutter::readMeshSettings(profile), p);
    EXPECT_EQ(profile.writes(),
              (std::vector<std::string>{"Settings/WK_MESH_X", "Settings/WK_MESH_Y", "Settings/WK_MESH_W",
                                        "Settings/WK_MESH_H", "Settings/WK_MESH_DX", "Settings/WK_MESH_DY",
                                        "Settings/WK_MESH_NX", "Settings/WK_MESH_NY"}));
    EXPECT_EQ(profile.intAt("Settings", "WK_MESH_DY"), 6);
}

TEST_F(DocTest, AMeshIsCreatedRowByRowAndSelected)
{
    const int old = addFrame({0, 0, 5, 5});
    doc->SelectFrame(old);
    const MeshParams p{3, 4, 20, 10, 5, 2, 3, 2};
    ASSERT_EQ(cutter::MakeFrameMesh(*doc, p, prompter), 6);
    EXPECT_FALSE(doc->IsSelected(old));
    EXPECT_EQ(doc->SelectedCount(), 6);
    EXPECT_EQ(doc->FrameCount(), 7);
    const Rect want[] = {{3, 4, 23, 14},  {28, 4, 48, 14},  {53, 4, 73, 14},
                         {3, 16, 23, 26}, {28, 16, 48, 26}, {53, 16, 73, 26}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(doc->IsSelected(i + 1));
        EXPECT_EQ(rectOf(i + 1), want[i]);
    }
    EXPECT_EQ(prompter.shown(), Texts{});
}

TEST_F(DocTest, AMeshPassingTheFrameLimitCreatesNone)
{
    for (int i = 0; i < 901; ++i)
        addFrame({0, 0, 10, 10});
    doc->SelectFrame(5);
    EXPECT_EQ(cutter::MakeFrameMesh(*doc, kTenByTen, prompter), -1);
    EXPECT_EQ(prompter.shown(), Texts{"枠の数が制限値を超えます。メッシュの指定をやり直してください。"});
    EXPECT_EQ(doc->FrameCount(), 901);
    EXPECT_TRUE(doc->IsSelected(5));

    // Exactly up to the limit is allowed.
    doc->DeleteFrame(0);
    prompter.clearShown();
    EXPECT_EQ(cutter::MakeFrameMesh(*doc, kTenByTen, prompter), 100);
    EXPECT_EQ(doc->FrameCount(), 1000);
    EXPECT_EQ(rectOf(0), (Rect{0, 0, 100, 100}));
    EXPECT_EQ(prompter.shown(), Texts{});
}

TEST_F(DocTest, AMeshTakesNoUndoSnapshot)
{
    const int first = addFrame({0, 0, 10, 10});
    EXPECT_GE(cutter::MakeFrameMesh(*doc, kTenByTen, prompter), 0);
    EXPECT_FALSE(doc->canUndo());

    // Undo after a mesh returns to the last snapshot taken before it.
    doc->ClearFrames();
    addFrame({0, 0, 10, 10});
    doc->SaveUndo();
    doc->GetFrame(first).rect = {5, 5, 15, 15};   // a keyboard move: no snapshot
    ASSERT_EQ(cutter::MakeFrameMesh(*doc, kTenByTen, prompter), 100);
    doc->SwapUndo();
    EXPECT_EQ(doc->FrameCount(), 1);
    EXPECT_EQ(rectOf(first), (Rect{0, 0, 10, 10}));
    doc->SwapUndo();
    EXPECT_EQ(doc->FrameCount(), 101);
    EXPECT_EQ(doc->SelectedCount(), 100);
    EXPECT_EQ(rectOf(first), (Rect{5, 5, 15, 15}));
}

} // namespace
} // namespace doctest
