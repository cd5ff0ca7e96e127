// The frame table on its own: no document, prompter, profile or writer.
#include "cutter/document/frame_table.h"

#include "cutter/commands/command_ids.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using cutter::FrameTable;
using cutter::Point;
using cutter::Rect;
namespace cmd = cutter::cmd;

void layFrames(FrameTable& table, const std::vector<Rect>& rects)
{
    for (const Rect& r : rects) {
        const int slot = table.NewFrame("pic");
        ASSERT_GE(slot, 0);
        table.GetFrame(slot).rect = r;
    }
}

std::vector<int> selectedSlots(const FrameTable& table)
{
    std::vector<int> out;
    for (int i = 0; i < cutter::kFrameLimit; ++i)
        if (table.IsSelected(i))
            out.push_back(i);
    return out;
}

// Three frames side by side, 100 apart, and one far away.
const std::vector<Rect> kRow{{0, 0, 50, 40}, {100, 0, 150, 40}, {200, 0, 250, 40}, {1000, 1000, 1010, 1010}};

TEST(FrameTable, SelectionModesByPointAndRectangle)
{
    struct Step {
        bool byRect;
        Point point;
        Rect rect;
        cutter::SelectMode mode;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<int> selected;
        int key;
    } cases[] = {
        {"point replaces", {{false, {110, 10}, {}, cutter::kSelectReplace}, {false, {210, 10}, {}, cutter::kSelectReplace}}, {2}, 2},
        {"point on nothing clears", {{false, {110, 10}, {}, cutter::kSelectReplace}, {false, {500, 500}, {}, cutter::kSelectReplace}}, {}, -1},
        {"toggling adds and the key follows", {{false, {10, 10}, {}, cutter::kSelectToggle}, {false, {210, 10}, {}, cutter::kSelectToggle}}, {0, 2}, 2},
        {"toggling off falls back to the highest", {{false, {10, 10}, {}, cutter::kSelectToggle}, {false, {110, 10}, {}, cutter::kSelectToggle}, {false, {110, 10}, {}, cutter::kSelectToggle}}, {0}, 0},
        {"rectangle takes frames wholly inside", {{true, {}, {0, 0, 160, 40}, cutter::kSelectReplace}}, {0, 1}, 1},
        {"rectangle toggles and drops the key", {{true, {}, {0, 0, 160, 40}, cutter::kSelectReplace}, {true, {}, {90, 0, 260, 40}, cutter::kSelectToggle}}, {0, 2}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameTable table;
        layFrames(table, kRow);
        for (const Step& s : c.steps) {
            if (s.byRect)
                table.SelectInRect(s.rect, s.mode);
            else
                table.SelectAt(s.point, s.mode);
        }
        EXPECT_EQ(selectedSlots(table), c.selected);
        EXPECT_EQ(table.SelectedCount(), int(c.selected.size()));
        EXPECT_EQ(table.KeyIndex(), c.key);
    }
}

TEST(FrameTable, AlignSizeAndSpaceMoveOnlyTheSelection)
{
    struct Case {
        int command;
        std::vector<Rect> expected;
    } cases[] = {
        {cmd::kAlignTop, {{0, 0, 50, 40}, {90, 0, 130, 40}, {200, 0, 250, 40}}},
        {cmd::kAlignRight, {{200, 0, 250, 40}, {210, 5, 250, 45}, {200, 0, 250, 40}}},
        {cmd::kSameSize, {{0, 0, 50, 40}, {90, 5, 140, 45}, {200, 0, 250, 40}}},
        {cmd::kSpaceAcross, {{0, 0, 50, 40}, {105, 5, 145, 45}, {200, 0, 250, 40}}}, // gaps of 55
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        FrameTable table;
        layFrames(table, {{0, 0, 50, 40}, {90, 5, 130, 45}, {200, 0, 250, 40}, {1000, 1000, 1010, 1010}});
        table.SelectAt({10, 10}, cutter::kSelectToggle);
        table.SelectAt({100, 10}, cutter::kSelectToggle);
        table.SelectAt({210, 10}, cutter::kSelectToggle); // the key
        if (c.command == cmd::kSameSize)
            table.SameSizeSelected(c.command);
        else if (c.command == cmd::kSpaceAcross)
            table.SpaceSelected(c.command);
        else
            table.AlignSelected(c.command);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(table.GetFrame(i).rect, c.expected[size_t(i)]) << "slot " << i;
        EXPECT_EQ(table.GetFrame(3).rect, (Rect{1000, 1000, 1010, 1010}));
    }
}

TEST(FrameTable, UndoSwapsBackAndForthAndAnEmptySelectionCountsAsSaved)
{
    FrameTable table;
    EXPECT_FALSE(table.canUndo());
    layFrames(table, kRow);
    EXPECT_TRUE(table.framesUnsaved());
    table.SaveUndo();
    table.SelectAll();
    table.DeleteSelected();
    EXPECT_EQ(table.FrameCount(), 0);
    ASSERT_TRUE(table.canUndo());

    table.setFramesUnsaved(true);
    table.SwapUndo();
    EXPECT_EQ(table.FrameCount(), 4);
    EXPECT_EQ(table.GetFrame(2).rect, kRow[2]);
    EXPECT_FALSE(table.framesUnsaved()) << "nothing selected after the swap";
    EXPECT_TRUE(table.canRedo());

    table.SwapUndo();
    EXPECT_EQ(table.FrameCount(), 0);
    table.ClearUndo();
    EXPECT_FALSE(table.canUndo());
    EXPECT_FALSE(table.canRedo());
}

TEST(FrameTable, CuttingKeepsTheUnsavedFlagDeletingClearsItPastingRespectsTheLimit)
{
    FrameTable table;
    table.DefaultFrame().outputName = "%D-$";
    layFrames(table, kRow);
    table.SelectInRect({0, 0, 160, 40}, cutter::kSelectReplace);
    table.CutFrames();
    EXPECT_EQ(table.FrameCount(), 2);
    EXPECT_EQ(table.clipboardCount(), 2);
    EXPECT_TRUE(table.framesUnsaved());

    ASSERT_TRUE(table.PasteFrames({5, 7}, "scan"));
    EXPECT_EQ(selectedSlots(table), (std::vector<int>{0, 1}));
    EXPECT_EQ(table.GetFrame(1).rect, (Rect{105, 7, 155, 47}));
    EXPECT_EQ(table.GetFrame(0).outputName, "scan-1") << "named by slot from the default pattern";
    EXPECT_EQ(table.KeyIndex(), -1);

    table.DeleteSelected();
    EXPECT_FALSE(table.framesUnsaved());

    while (table.NewFrame("scan") >= 0) {
    }
    EXPECT_EQ(table.FrameCount(), table.frameLimit());
    EXPECT_FALSE(table.PasteFrames({0, 0}, "scan"));
    EXPECT_EQ(table.FrameCount(), table.frameLimit());
    EXPECT_EQ(table.SelectedCount(), 0);
}

} // namespace
