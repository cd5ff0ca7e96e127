#include "doc_fixture.h"

namespace doctest {
namespace {

const std::vector<std::string> kKeysInOrder{
    "MASTER/OUTPUTMODE", "MASTER/OUTPUTMAG", "MASTER/OUTPUT_X", "MASTER/OUTPUT_Y",
    "MASTER/OUTPUT_W", "MASTER/OUTPUT_H", "MASTER/BASERECT", "MASTER/BGCOLOR",
    "MASTER/OUTPUTNAME", "MASTER/OUTPUTTYPE", "MASTER/SHARPNESS",
};

TEST_F(DocTest, AnEmptyProfileGivesTheDefaultsAndGetsThemWrittenInOrder)
{
    const WkFrame& d = doc->DefaultFrame();
    EXPECT_EQ(d.outputMode, 0);
    EXPECT_EQ(d.magnification, 100);
    EXPECT_EQ(d.outputRect, (Rect{0, 0, 10, 10}));
    EXPECT_EQ(d.baseRect, 0);
    EXPECT_EQ(d.backgroundColour, 0xFFFFFFu);
    EXPECT_EQ(d.outputName, "%D-$");
    EXPECT_EQ(d.outputType, 0);
    EXPECT_EQ(d.sharpening, 0);
    EXPECT_EQ(d.tracker.style, 2);
    EXPECT_EQ(d.tracker.handleSize, 6);
    EXPECT_EQ(d.rect, (Rect{0, 0, 10, 10}));

    doc->DefaultFrame().outputRect = {3, 4, 103, 54};
    doc->DefaultFrame().outputName = "cut$(1,1,3)";
    doc.reset();
    EXPECT_EQ(profile.writes(), kKeysInOrder);
    EXPECT_EQ(profile.intAt("MASTER", "OUTPUT_X"), 3);
    EXPECT_EQ(profile.intAt("MASTER", "OUTPUT_Y"), 4);
    EXPECT_EQ(profile.intAt("MASTER", "OUTPUT_W"), 100);
    EXPECT_EQ(profile.intAt("MASTER", "OUTPUT_H"), 50);
    EXPECT_EQ(profile.intAt("MASTER", "BGCOLOR"), 16777215);
    EXPECT_EQ(profile.stringAt("MASTER", "OUTPUTNAME"), "cut$(1,1,3)");
}

TEST(DefaultFrameProfile, StoredValuesBecomeTheDefaultsOfNewFrames)
{
    testpic::InMemoryProfile profile;
    profile.writeInt("MASTER", "OUTPUTMODE", 1);
    profile.writeInt("MASTER", "OUTPUTMAG", 250);
    profile.writeInt("MASTER", "OUTPUT_X", 2);
    profile.writeInt("MASTER", "OUTPUT_Y", 3);
    profile.writeInt("MASTER", "OUTPUT_W", 640);
    profile.writeInt("MASTER", "OUTPUT_H", 480);
    profile.writeInt("MASTER", "BASERECT", 1);
    profile.writeInt("MASTER", "BGCOLOR", 0x123456);
    profile.writeString("MASTER", "OUTPUTNAME", "x$(5,2)");
    profile.writeInt("MASTER", "OUTPUTTYPE", 9);
    profile.writeInt("MASTER", "SHARPNESS", 1);
    testpic::ScriptedPrompter prompter;
    FakeWriter writer;
    CTrimoraDoc doc(prompter, profile, writer);

    const int slot = doc.NewFrame();
    ASSERT_EQ(slot, 0);
    const WkFrame& f = doc.GetFrame(slot);
    EXPECT_EQ(f.outputMode, 1);
    EXPECT_EQ(f.magnification, 250);
    EXPECT_EQ(f.outputRect, (Rect{2, 3, 642, 483}));
    EXPECT_EQ(f.baseRect, 1);
    EXPECT_EQ(f.backgroundColour, 0x123456u);
    EXPECT_EQ(f.outputType, 9);
    EXPECT_EQ(f.sharpening, 1);
    EXPECT_EQ(f.outputName, "x5");
}

TEST(DefaultFrameProfile, ValuesNoDialogCouldStoreFallBack)
{
    testpic::InMemoryProfile profile;
    profile.writeInt("MASTER", "OUTPUTMODE", 7);
    profile.writeInt("MASTER", "OUTPUTMAG", 0);
    profile.writeInt("MASTER", "OUTPUT_X", 2147483000);
    profile.writeInt("MASTER", "OUTPUT_W", 5000);
    profile.writeInt("MASTER", "OUTPUT_H", -4);
    profile.writeInt("MASTER", "OUTPUTTYPE", 10);
    testpic::ScriptedPrompter prompter;
    FakeWriter writer;
    CTrimoraDoc doc(prompter, profile, writer);
    const WkFrame& d = doc.DefaultFrame();
    EXPECT_EQ(d.outputMode, 0);
    EXPECT_EQ(d.magnification, 100);
    EXPECT_EQ(d.outputType, 0);
    EXPECT_EQ(d.outputRect, (Rect{2147483000, 0, INT32_MAX, 10}));
}

} // namespace
} // namespace doctest
