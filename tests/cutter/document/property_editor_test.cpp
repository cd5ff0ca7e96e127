// The property dialog's logic without its widgets: loading, enabling, the output types
// offered, the changed bits, and the apply sequence with its validation, pattern check,
// default-settings question and the view's refusals.
#include "property_fixture.h"

namespace doctest {
namespace {

using cutter::PropertyEnabling;
using cutter::PropertyInput;
using cutter::PropertyOutcome;
namespace control = cutter::prop_control;

const std::string kOutside = "枠が画像のｻｲｽﾞを超えました。再設定してください。";
const std::string kDefaultQuestion = "ﾃﾞﾌｫﾙﾄ設定を変更しようとしています。よろしいですか？";
const std::string kPatternRefused = "出力名の設定に許可されていないﾌｫｰﾏｯﾄがあります。";

TEST(PropertyEnablingTest, FollowsModeOutputModeBaseRectangleAndAlpha)
{
    struct Case {
        int mode, outputMode;
        bool base, alpha;
        PropertyEnabling want;   // position, magnification, size, base, background, sharpening
    } cases[] = {
        {0, 0, false, false, {true, true, false, false, false, true}},
        {0, 0, true, false, {true, true, false, false, false, true}},
        {0, 1, false, false, {true, false, true, true, false, true}},
        {0, 1, true, false, {true, false, true, true, true, true}},
        {1, 1, true, false, {false, false, true, true, true, true}},
        {2, 0, false, false, {false, true, false, false, false, true}},
        {0, 1, true, true, {true, false, true, false, false, false}},
        {2, 0, false, true, {false, true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mode << c.outputMode << c.base << c.alpha);
        const PropertyEnabling e = cutter::propertyEnabling(c.mode, c.outputMode, c.base, c.alpha);
        EXPECT_EQ(e.position, c.want.position);
        EXPECT_EQ(e.magnification, c.want.magnification);
        EXPECT_EQ(e.outputSize, c.want.outputSize);
        EXPECT_EQ(e.baseRect, c.want.baseRect);
        EXPECT_EQ(e.background, c.want.background);
        EXPECT_EQ(e.sharpening, c.want.sharpening);
    }
}

TEST_F(PropertyTest, LoadingShowsTheRecordAndForgetsEarlierChanges)
{
    const int slot = addFrame({12, 34, 112, 84});
    WkFrame& frame = doc->GetFrame(slot);
    frame.outputMode = 1;
    frame.outputRect = {0, 0, 640, 2000};
    frame.outputType = 7;
    frame.magnification = 35;
    frame.outputName = "name";
    doc->SelectFrame(slot);
    editor.noteChange(cutter::kChangedName);
    loadForSelection();
    EXPECT_FALSE(editor.isModified());
    EXPECT_EQ(editor.changedBits(), 0);
    EXPECT_EQ(editor.mode(), cutter::kPropertySingle);
    const PropertyInput in = editor.fields();
    EXPECT_EQ(in.name, "name");
    EXPECT_EQ(in.outputMode, 1);
    EXPECT_EQ(in.magnification, "35");
    EXPECT_EQ(in.outputWidth, "640");
    EXPECT_EQ(in.outputHeight, "2000");
    EXPECT_EQ(in.typeChoice, 7);
    EXPECT_EQ((std::vector<std::string>{in.left, in.top, in.width, in.height}),
              (std::vector<std::string>{"12", "34", "100", "50"}));
    EXPECT_EQ(editor.outputTypeChoices().size(), 10u);
}

TEST_F(PropertyTest, WithAlphaHeldOnlyPngIsOfferedAndWritten)
{
    WkFrame record = doc->DefaultFrame();
    record.outputType = 2;
    editor.load(record, cutter::kPropertyDefault, true);
    EXPECT_EQ(editor.outputTypeChoices(), std::vector<int>{9});
    PropertyInput in = editor.fields();
    EXPECT_EQ(in.typeChoice, 0);
    editor.noteChange(cutter::kChangedName);
    prompter.answerYesNo(true);
    EXPECT_EQ(editor.apply(in, prompter, target).kind, PropertyOutcome::Applied);
    EXPECT_EQ(doc->DefaultFrame().outputType, 9);
}

TEST_F(PropertyTest, ThreeFramesTakeAPatternAndOnlyTheChangedMagnification)
{
    for (int i = 0; i < 3; ++i) {
        const int slot = addFrame({i * 40, 0, i * 40 + 30, 30});
        doc->GetFrame(slot).outputType = 2 + i;
        doc->SelectFrame(slot);
    }
    loadForSelection();
    EXPECT_EQ(editor.mode(), cutter::kPropertySeveral);
    PropertyInput in = editor.fields();
    EXPECT_EQ(in.name, "");
    in.name = "x$(5,5)";
    editor.noteChange(cutter::kChangedName);
    in.magnification = "250";
    editor.noteChange(cutter::kChangedMagnification);

    const PropertyOutcome out = editor.apply(in, prompter, target);
    ASSERT_EQ(out.kind, PropertyOutcome::Applied);
    EXPECT_FALSE(editor.isModified());
    EXPECT_EQ(target.lastBits, cutter::kChangedName | cutter::kChangedMagnification);
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(doc->GetFrame(slot).outputName, "x" + std::to_string(5 + 5 * slot));
        EXPECT_EQ(doc->GetFrame(slot).magnification, 250);
        EXPECT_EQ(doc->GetFrame(slot).outputType, 2 + slot);
    }
    EXPECT_EQ(prompter.shown(), Texts{});

    doc->SwapUndo();
    EXPECT_EQ(doc->GetFrame(1).magnification, 100);
    doc->SwapUndo();
    EXPECT_EQ(doc->GetFrame(1).magnification, 250);
    EXPECT_EQ(doc->GetFrame(1).outputName, "x10");
}

TEST_F(PropertyTest, ABadPatternIsRefusedWithTheFocusOnTheName)
{
    for (int i = 0; i < 2; ++i)
        doc->SelectFrame(addFrame({i * 40, 0, i * 40 + 30, 30}));
    loadForSelection();
    PropertyInput in = editor.fields();
    in.name = "a%%$(1,)";
    editor.noteChange(cutter::kChangedName);
    const PropertyOutcome out = editor.apply(in, prompter, target);
    EXPECT_EQ(out.kind, PropertyOutcome::PatternRefused);
    EXPECT_EQ(out.focusControl, control::kName);
    EXPECT_FALSE(out.selectText);
    EXPECT_EQ(prompter.shown(), Texts{kPatternRefused});
    EXPECT_EQ(target.calls, 0);
    EXPECT_TRUE(editor.isModified());
}

TEST_F(PropertyTest, TheSingleFrameNameIsNotCheckedAsAPattern)
{
    const int slot = addFrame({0, 0, 30, 30});
    doc->SelectFrame(slot);
    loadForSelection();
    PropertyInput in = editor.fields();
    in.name = "%D-$%%";
    editor.noteChange(cutter::kChangedName);
    EXPECT_EQ(editor.apply(in, prompter, target).kind, PropertyOutcome::Applied);
    EXPECT_EQ(doc->GetFrame(slot).outputName, "%D-$%%");
}

TEST_F(PropertyTest, TheDefaultQuestionAppliesOnYesAndReloadsOnNo)
{
    loadForSelection();
    ASSERT_EQ(editor.mode(), cutter::kPropertyDefault);
    const PropertyInput shownAtLoad = editor.fields();
    PropertyInput in = shownAtLoad;
    in.name = "shot$";
    in.outputMode = 1;
    in.outputWidth = "320";
    in.outputHeight = "100000";
    editor.noteChange(cutter::kChangedName | cutter::kChangedOutputMode | cutter::kChangedOutputSize);

    prompter.answerYesNo(false);
    PropertyOutcome out = editor.apply(in, prompter, target);
    EXPECT_EQ(out.kind, PropertyOutcome::Declined);
    EXPECT_EQ(prompter.shown(), Texts{kDefaultQuestion});
    EXPECT_EQ(target.calls, 0);
    EXPECT_FALSE(editor.isModified());
    EXPECT_EQ(editor.fields().name, shownAtLoad.name);
    EXPECT_EQ(editor.fields().outputMode, shownAtLoad.outputMode);
    EXPECT_EQ(doc->DefaultFrame().outputName, "%D-$");

    editor.noteChange(cutter::kChangedName);
    prompter.answerYesNo(true);
    out = editor.apply(in, prompter, target);
    EXPECT_EQ(out.kind, PropertyOutcome::Applied);
    EXPECT_EQ(doc->DefaultFrame().outputName, "shot$");
    EXPECT_EQ(doc->DefaultFrame().outputMode, 1);
    EXPECT_EQ(doc->DefaultFrame().outputRect, (Rect{0, 0, 320, 100000}));

    // A later No returns the fields to the defaults just applied, not to the older ones:
    // applying again must not quietly undo the first apply.
    in.name = "other$";
    editor.noteChange(cutter::kChangedName);
    prompter.answerYesNo(false);
    EXPECT_EQ(editor.apply(in, prompter, target).kind, PropertyOutcome::Declined);
    EXPECT_EQ(editor.fields().name, "shot$");
    EXPECT_EQ(editor.fields().outputHeight, "100000");
}

TEST_F(PropertyTest, XBeyondThePictureIsRefusedWithTheFocusOnX)
{
    const int slot = addFrame({10, 10, 40, 40});
    doc->SelectFrame(slot);
    loadForSelection();
    struct Case {
        const char *left, *top, *width, *height;
        int focus;
    } cases[] = {
        {"201", "10", "30", "30", control::kLeft},
        {"190", "10", "30", "30", control::kWidth},
        {"10", "101", "30", "30", control::kTop},
        {"10", "90", "30", "30", control::kHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        prompter.clearShown();
        PropertyInput in = editor.fields();
        in.left = c.left;
        in.top = c.top;
        in.width = c.width;
        in.height = c.height;
        editor.noteChange(0);
        const PropertyOutcome out = editor.apply(in, prompter, target);
        EXPECT_EQ(out.kind, PropertyOutcome::Refused);
        EXPECT_EQ(out.focusControl, c.focus);
        EXPECT_TRUE(out.selectText);
        EXPECT_EQ(prompter.shown(), Texts{kOutside});
        EXPECT_TRUE(editor.isModified());
        EXPECT_EQ(rectOf(slot), (Rect{10, 10, 40, 40}));
        EXPECT_FALSE(doc->canUndo());
    }
}

TEST_F(PropertyTest, EnabledEditsAreValidatedInOrderAndDisabledOnesKeepTheirValues)
{
    const int slot = addFrame({10, 10, 40, 40});
    doc->SelectFrame(slot);
    loadForSelection();
    struct Case {
        const char* what;
        void (*edit)(PropertyInput&);
        std::string message;
        int focus;
    } cases[] = {
        {"magnification", [](PropertyInput& in) { in.magnification = "19"; },
         "20 から 500 までの整数を入力してください。", control::kMagnification},
        {"output height", [](PropertyInput& in) { in.outputMode = 1; in.outputHeight = "100001"; },
         "10 から 100000 までの整数を入力してください。", control::kOutputHeight},
        {"output width", [](PropertyInput& in) { in.outputMode = 1; in.outputWidth = "10001"; in.outputHeight = "x"; },
         "10 から 10000 までの整数を入力してください。", control::kOutputWidth},
        {"left", [](PropertyInput& in) { in.left = "abc"; }, "整数を入力してください。", control::kLeft},
        {"height", [](PropertyInput& in) { in.height = "9"; },
         "10 から 100000 までの整数を入力してください。", control::kHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.clearShown();
        PropertyInput in = editor.fields();
        c.edit(in);
        editor.noteChange(cutter::kChangedMagnification);
        const PropertyOutcome out = editor.apply(in, prompter, target);
        EXPECT_EQ(out.kind, PropertyOutcome::Invalid);
        EXPECT_EQ(out.focusControl, c.focus);
        EXPECT_TRUE(out.selectText);
        EXPECT_EQ(prompter.shown(), Texts{c.message});
    }
    EXPECT_EQ(target.calls, 0);

    // In output mode 1 the magnification edit is disabled: its text is not read.
    PropertyInput in = editor.fields();
    in.outputMode = 1;
    in.magnification = "junk";
    in.outputWidth = "10000";
    in.outputHeight = "100000";
    editor.noteChange(cutter::kChangedOutputMode);
    EXPECT_EQ(editor.apply(in, prompter, target).kind, PropertyOutcome::Applied);
    EXPECT_EQ(doc->GetFrame(slot).magnification, 100);
    EXPECT_EQ(doc->GetFrame(slot).outputRect, (Rect{0, 0, 10000, 100000}));
}

TEST_F(PropertyTest, TheChosenColourIsAChangeAndIsApplied)
{
    const int slot = addFrame({10, 10, 40, 40});
    doc->SelectFrame(slot);
    loadForSelection();
    editor.setBackground(0x00FF8040);
    EXPECT_TRUE(editor.isModified());
    EXPECT_EQ(editor.changedBits(), cutter::kChangedBackground);
    ASSERT_EQ(editor.apply(editor.fields(), prompter, target).kind, PropertyOutcome::Applied);
    EXPECT_EQ(doc->GetFrame(slot).backgroundColour, 0x00FF8040u);
}

} // namespace
} // namespace doctest
