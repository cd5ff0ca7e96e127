// Applying the property dialog's record through the view's side: a single frame, several
// frames with a name pattern and changed bits, the default frame; refusals of a frame
// outside the picture; the areas to redraw; undo and redo of each apply.
#include "property_fixture.h"

namespace doctest {
namespace {

using cutter::ApplyFrameProperties;
using cutter::PropertySource;

std::vector<std::string> namesOf(const CTrimoraDoc& doc, std::initializer_list<int> slots)
{
    std::vector<std::string> out;
    for (int slot : slots)
        out.push_back(doc.GetFrame(slot).outputName);
    return out;
}

TEST_F(PropertyTest, TheSelectionDecidesModeAndRecord)
{
    doc->DefaultFrame().magnification = 150;
    addFrame({10, 10, 40, 40});
    addFrame({50, 10, 80, 40});
    doc->GetFrame(1).magnification = 300;

    PropertySource none = cutter::propertiesForSelection(*doc);
    EXPECT_EQ(none.mode, cutter::kPropertyDefault);
    EXPECT_EQ(none.record, doc->DefaultFrame());

    doc->SelectFrame(1);
    PropertySource one = cutter::propertiesForSelection(*doc);
    EXPECT_EQ(one.mode, cutter::kPropertySingle);
    EXPECT_EQ(one.record, doc->GetFrame(1));

    doc->SelectFrame(0);
    PropertySource several = cutter::propertiesForSelection(*doc);
    EXPECT_EQ(several.mode, cutter::kPropertySeveral);
    EXPECT_EQ(several.record.magnification, 150);
    EXPECT_EQ(several.record.outputName, "");
}

TEST_F(PropertyTest, ASingleFrameTakesTheRecordAndItsNameLiterally)
{
    const int slot = addFrame({10, 10, 40, 40});
    doc->SelectFrame(slot);
    doc->setFramesUnsaved(false);
    WkFrame record = doc->GetFrame(slot);
    record.outputName = "%D-$";
    record.rect = {20, 30, 120, 100};
    record.outputMode = cutter::kOutputFixedSize;
    record.outputRect = {0, 0, 640, 480};
    record.outputType = 3;
    record.sharpening = 1;
    record.backgroundColour = 0x123456;
    std::vector<Rect> redraw;
    // No bits: a single frame takes every field whatever was changed.
    ASSERT_EQ(ApplyFrameProperties(*doc, record, cutter::kPropertySingle, 0, &redraw), 0);
    EXPECT_EQ(doc->GetFrame(slot), record);
    EXPECT_EQ(redraw, (std::vector<Rect>{{10, 10, 40, 40}, {20, 30, 120, 100}}));
    EXPECT_TRUE(doc->framesUnsaved());

    doc->SwapUndo();
    EXPECT_EQ(rectOf(slot), (Rect{10, 10, 40, 40}));
    EXPECT_NE(doc->GetFrame(slot).outputName, "%D-$");
    doc->SwapUndo();
    EXPECT_EQ(doc->GetFrame(slot), record);
}

TEST_F(PropertyTest, OnlyANameOrRectangleChangeIsRedrawn)
{
    const int slot = addFrame({10, 10, 40, 40});
    doc->SelectFrame(slot);
    WkFrame record = doc->GetFrame(slot);
    record.magnification = 400;
    std::vector<Rect> redraw;
    ApplyFrameProperties(*doc, record, cutter::kPropertySingle, cutter::kChangedMagnification, &redraw);
    EXPECT_TRUE(redraw.empty());
    record.outputName = "renamed";
    ApplyFrameProperties(*doc, record, cutter::kPropertySingle, cutter::kChangedName, &redraw);
    EXPECT_EQ(redraw, (std::vector<Rect>{{10, 10, 40, 40}}));
}

TEST_F(PropertyTest, ASingleFrameOutsideThePictureIsRefusedByItsEdge)
{
    struct Case {
        Rect rect;
        int answer;
    } cases[] = {
        {{-1, 0, 10, 10}, cutter::kRefusedLeft},   {{201, 0, 210, 10}, cutter::kRefusedLeft},
        {{200, 0, 210, 10}, cutter::kRefusedWidth}, {{10, 0, 10, 10}, cutter::kRefusedWidth},
        {{10, 0, 201, 10}, cutter::kRefusedWidth},  {{0, -5, 10, 10}, cutter::kRefusedTop},
        {{0, 101, 10, 110}, cutter::kRefusedTop},   {{0, 10, 10, 10}, cutter::kRefusedHeight},
        {{0, 10, 10, 101}, cutter::kRefusedHeight}, {{0, 0, 200, 100}, 0},
    };
    const int slot = addFrame({10, 10, 40, 40});
    doc->SelectFrame(slot);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
                                          << c.rect.bottom);
        doc->ClearUndo();
        doc->GetFrame(slot).rect = {10, 10, 40, 40};
        WkFrame record = doc->GetFrame(slot);
        record.rect = c.rect;
        EXPECT_EQ(ApplyFrameProperties(*doc, record, cutter::kPropertySingle, 0), c.answer);
        // A refusal changes nothing, not even the undo state.
        EXPECT_EQ(rectOf(slot), (c.answer == 0 ? c.rect : Rect{10, 10, 40, 40}));
        EXPECT_EQ(doc->canUndo(), c.answer == 0);
    }
}

TEST_F(PropertyTest, SeveralFramesAreNumberedInSlotOrderAndTakeOnlyChangedFields)
{
    for (int i = 0; i < 5; ++i)
        addFrame({i * 30, 0, i * 30 + 20, 20});
    for (int slot : {0, 1, 3, 4})
        doc->GetFrame(slot).outputType = slot;
    doc->GetFrame(4).sharpening = 1;
    for (int slot : {1, 3, 4})
        doc->SelectFrame(slot);

    WkFrame record = doc->DefaultFrame();
    record.outputName = "x$(5,5)";
    record.magnification = 250;
    record.outputType = 8;
    record.sharpening = 0;
    record.rect = {0, 0, 5000, 5000};
    std::vector<Rect> redraw;
    ASSERT_EQ(ApplyFrameProperties(*doc, record, cutter::kPropertySeveral, cutter::kChangedMagnification, &redraw),
              0);
    EXPECT_EQ(namesOf(*doc, {1, 3, 4}), (std::vector<std::string>{"x5", "x10", "x15"}));
    for (int slot : {1, 3, 4}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(doc->GetFrame(slot).magnification, 250);
        EXPECT_EQ(doc->GetFrame(slot).outputType, slot);
        EXPECT_EQ(rectOf(slot), (Rect{slot * 30, 0, slot * 30 + 20, 20}));
    }
    EXPECT_EQ(doc->GetFrame(4).sharpening, 1);
    EXPECT_EQ(doc->GetFrame(2).magnification, 100);
    EXPECT_EQ(redraw, (std::vector<Rect>{{30, 0, 140, 20}}));

    doc->SwapUndo();
    EXPECT_EQ(doc->GetFrame(3).magnification, 100);
    EXPECT_NE(doc->GetFrame(3).outputName, "x10");
    doc->SwapUndo();
    EXPECT_EQ(namesOf(*doc, {1, 3, 4}), (std::vector<std::string>{"x5", "x10", "x15"}));
}

TEST_F(PropertyTest, EachChangedBitCopiesItsOwnField)
{
    WkFrame record = doc->DefaultFrame();
    record.outputMode = 1;
    record.magnification = 77;
    record.outputRect = {0, 0, 33, 44};
    record.baseRect = 1;
    record.backgroundColour = 0x0000FF;
    record.outputType = 6;
    record.sharpening = 1;
    struct Case {
        int bit;
        bool (*took)(const WkFrame&);
    } cases[] = {
        {cutter::kChangedOutputMode, [](const WkFrame& f) { return f.outputMode == 1; }},
        {cutter::kChangedMagnification, [](const WkFrame& f) { return f.magnification == 77; }},
        {cutter::kChangedOutputSize, [](const WkFrame& f) { return f.outputRect == Rect{0, 0, 33, 44}; }},
        {cutter::kChangedBaseRect, [](const WkFrame& f) { return f.baseRect == 1; }},
        {cutter::kChangedBackground, [](const WkFrame& f) { return f.backgroundColour == 0x0000FFu; }},
        {cutter::kChangedOutputType, [](const WkFrame& f) { return f.outputType == 6; }},
        {cutter::kChangedSharpening, [](const WkFrame& f) { return f.sharpening == 1; }},
    };
    for (int slot : {addFrame({0, 0, 10, 10}), addFrame({20, 0, 30, 10})})
        doc->SelectFrame(slot);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        for (int slot : {0, 1}) {
            WkFrame& frame = doc->GetFrame(slot);
            const int32_t state = frame.state;
            frame = doc->DefaultFrame();
            frame.state = state;
        }
        ApplyFrameProperties(*doc, record, cutter::kPropertySeveral, c.bit);
        int taken = 0;
        for (const Case& other : cases)
            taken += other.took(doc->GetFrame(1)) ? 1 : 0;
        EXPECT_TRUE(c.took(doc->GetFrame(0)));
        EXPECT_EQ(taken, 1);
    }
}

TEST_F(PropertyTest, NothingSelectedMakesTheRecordTheDefaultFrame)
{
    WkFrame record = doc->DefaultFrame();
    record.outputName = "cut$(1,1,3)";
    record.outputType = 4;
    ASSERT_EQ(ApplyFrameProperties(*doc, record, cutter::kPropertyDefault, cutter::kChangedName), 0);
    EXPECT_EQ(doc->DefaultFrame(), record);
    const int slot = addFrame({0, 0, 10, 10});
    EXPECT_EQ(doc->GetFrame(slot).outputName, "cut001");
    EXPECT_EQ(doc->GetFrame(slot).outputType, 4);
}

} // namespace
} // namespace doctest
