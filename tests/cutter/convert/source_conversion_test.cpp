// The conversion of the document's picture: the factor taken before the rotation, the
// 9000-dot limit, scaling and sharpening by depth, and the kept alpha channel.

#include "convert_fixture.h"

#include "core/dib_ctrl.h"
#include "core/png/record_builders.h"
#include "cutter/convert/source_conversion.h"
#include "cutter/cutout/filter3x3.h"

namespace converttest {
namespace {

using cutter::ConvertSourcePicture;

// A picture of 2 x 2 blocks, each block its own colour: green = block column, blue =
// block row. Halving it averages whole blocks, so the result is known exactly.
core::Picture blocks(int width, int height)
{
    return testpic::make(width, height, 24, {}, [](int x, int y) { return uint32_t((x / 2) << 8 | (y / 2)); });
}

TEST(ConversionFactor, MagnificationOrTheLargestFitInsideTheOutputSize)
{
    struct Case {
        int mode, magnification, outWidth, outHeight, width, height;
        double factor;
    } cases[] = {
        {0, 250, 10, 10, 40, 30, 2.5},
        {0, 20, 10, 10, 40, 30, 0.2},
        {1, 100, 100, 50, 200, 100, 0.5},
        {1, 100, 100, 200, 200, 100, 0.5},  // the width decides
        {1, 100, 600, 300, 200, 100, 3.0},
        {1, 100, 640, 120, 320, 200, 0.6},  // the height decides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " on " << c.width << "x" << c.height);
        GConvSettings s;
        s.outputMode = c.mode;
        s.magnification = c.magnification;
        s.outputWidth = c.outWidth;
        s.outputHeight = c.outHeight;
        EXPECT_DOUBLE_EQ(cutter::conversionFactor(s, c.width, c.height), c.factor);
    }
}

TEST_F(ConvertTest, QuarterTurnInOutputModeOneUsesTheFactorOfTheUnturnedPicture)
{
    open(blocks(200, 100));
    GConvSettings s;
    s.outputMode = GConvSettings::kBySize;
    s.outputWidth = 100;
    s.outputHeight = 50;
    s.rotation = 1;
    store(s);
    ASSERT_TRUE(ConvertSourcePicture(*doc, profile));
    ASSERT_EQ(width(), 50);
    ASSERT_EQ(height(), 100);
    // Halved to 100 x 50 blocks of one pixel, turned clockwise: (X, Y) shows block (Y, 49 - X).
    const auto expected = testpic::make(50, 100, 24, {}, [](int x, int y) { return uint32_t(y << 8 | (49 - x)); });
    EXPECT_TRUE(testpic::sameColours(expected, doc->picture()));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(ConvertTest, EveryTurnMovesThePixelsLosslessly)
{
    const auto source = testpic::photoLike(7, 4);
    // Where image pixel (x, y) of the W x H source lands, clockwise.
    struct Case {
        int rotation, width, height;
        uint32_t (*at)(const core::Picture&, int x, int y);
    } cases[] = {
        {1, 4, 7, [](const core::Picture& s, int x, int y) { return testpic::pixel(s, y, 3 - x); }},
        {2, 7, 4, [](const core::Picture& s, int x, int y) { return testpic::pixel(s, 6 - x, 3 - y); }},
        {3, 4, 7, [](const core::Picture& s, int x, int y) { return testpic::pixel(s, 6 - y, x); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        open(source);
        GConvSettings s;
        s.rotation = c.rotation;
        ASSERT_TRUE(ConvertSourcePicture(*doc, s));
        const auto expected = testpic::make(c.width, c.height, 24, {},
                                            [&](int x, int y) { return c.at(source, x, y); });
        EXPECT_TRUE(testpic::sameColours(expected, doc->picture()));
    }
}

TEST_F(ConvertTest, ScalingFollowsTheCutOutByDepth)
{
    const auto grey = testpic::greyPalette();
    struct Case {
        const char* what;
        core::Picture pic;
        int magnification, width, height, bitCount;
    } cases[] = {
        // Two-level pictures become grey first; the grey enlarger rounds its sides.
        {"two level enlarged", testpic::make(9, 5, 1, {0, 0xFFFFFF}, [](int x, int) { return x % 2; }), 150, 14, 8, 8},
        {"two level reduced", testpic::make(9, 5, 1, {0, 0xFFFFFF}, [](int x, int) { return x % 2; }), 50, 4, 2, 8},
        {"grey enlarged", testpic::make(9, 5, 8, grey, [](int x, int y) { return x * 20 + y; }), 150, 14, 8, 8},
        {"grey reduced", testpic::make(9, 5, 8, grey, [](int x, int y) { return x * 20 + y; }), 50, 4, 2, 8},
        // Other depths through ScalePicture, which truncates its sides.
        {"true colour enlarged", testpic::photoLike(9, 5), 150, 13, 7, 24},
        {"true colour reduced", testpic::photoLike(9, 5), 50, 4, 2, 24},
        {"unchanged at 100 %", testpic::photoLike(9, 5), 100, 9, 5, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.pic);
        GConvSettings s;
        s.magnification = c.magnification;
        ASSERT_TRUE(ConvertSourcePicture(*doc, s));
        EXPECT_EQ(width(), c.width);
        EXPECT_EQ(height(), c.height);
        EXPECT_EQ(bitCount(), c.bitCount);
    }
}

TEST_F(ConvertTest, SharpeningByDepthLeavesTheOldPictureUntouched)
{
    core::CDibCtrl dib;
    const auto colour = testpic::photoLike(16, 12);
    const auto grey = testpic::make(16, 12, 8, testpic::greyPalette(),
                                    [](int x, int y) { return uint32_t((x * 37 + y * 53) % 256); });
    struct Case {
        const char* what;
        core::Picture pic;
        core::Picture expected;
    } cases[] = {
        {"true colour, strength 40", colour, dib.SharpenPicture(core::Picture::fromBytes(colour.bytes()), 40)},
        {"grey, 3 x 3 filter", grey, cutter::Filter3x3(grey, prompter)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.pic);
        const core::Picture before = doc->picture();
        const auto beforeBytes = std::vector<uint8_t>(before.bytes().begin(), before.bytes().end());
        GConvSettings s;
        s.sharpness = 1;
        ASSERT_TRUE(ConvertSourcePicture(*doc, s));
        EXPECT_TRUE(testpic::sameColours(c.expected, doc->picture()));
        EXPECT_FALSE(testpic::sameColours(c.pic, doc->picture()));
        EXPECT_TRUE(std::equal(beforeBytes.begin(), beforeBytes.end(), before.bytes().begin()));
    }
}

TEST_F(ConvertTest, ResultsBeyond9000DotsAreRefusedAndChangeNothing)
{
    struct Case {
        const char* what;
        int width, height;
        GConvSettings settings;
    } cases[] = {
        {"5000 x 5000 at 200 %", 5000, 5000, {GConvSettings::kByMagnification, 200, 10, 10, 0, 0}},
        {"size mode, height too large", 300, 4600, {GConvSettings::kBySize, 100, 10000, 10000, 0, 1}},
        {"size mode, the width decides, 9090 high", 100, 101, {GConvSettings::kBySize, 100, 9000, 10000, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(testpic::make(c.width, c.height, 1, {0, 0xFFFFFF}));
        const core::Picture before = doc->picture();
        prompter.clearShown();
        EXPECT_FALSE(ConvertSourcePicture(*doc, c.settings));
        EXPECT_EQ(prompter.shown(), (Texts{std::string(kLimitMessage)}));
        EXPECT_TRUE(doc->picture().sharesBlockWith(before));
        EXPECT_FALSE(doc->IsModified());
    }
}

TEST_F(ConvertTest, ExactlyNineThousandDotsAreAllowed)
{
    // In size mode the factor is a quotient of sides: (9000 / 1067) x 1067 comes out a
    // hair above 9000 in doubles, yet the result is exactly 9000 dots.
    struct Case {
        const char* what;
        int width, height;
        GConvSettings settings;
        int newWidth, newHeight;
    } cases[] = {
        {"4500 wide at 200 %", 4500, 3, {GConvSettings::kByMagnification, 200, 10, 10, 0, 0}, 9000, 6},
        {"size mode, the width decides", 1067, 10, {GConvSettings::kBySize, 100, 9000, 9000, 0, 0}, 9000, 84},
        {"size mode, the height decides, turned", 10, 1067, {GConvSettings::kBySize, 100, 9000, 9000, 0, 1}, 9000, 84},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(testpic::make(c.width, c.height, 8, testpic::greyPalette()));
        prompter.clearShown();
        ASSERT_TRUE(ConvertSourcePicture(*doc, c.settings));
        EXPECT_EQ(width(), c.newWidth);
        EXPECT_EQ(height(), c.newHeight);
        EXPECT_TRUE(prompter.shown().empty());
    }
}

TEST_F(ConvertTest, OutOfRangeStoredValuesAreBroughtIntoRange)
{
    open(testpic::photoLike(40, 20));
    profile.writeInt("GCONV2", "OUTMODE", 7);
    profile.writeInt("GCONV2", "MAG", 0);
    profile.writeInt("GCONV2", "ROTATION", 9);
    const GConvSettings s = cutter::readGConvSettings(profile);
    EXPECT_EQ(s.outputMode, 1);
    EXPECT_EQ(s.magnification, 20);
    EXPECT_EQ(s.rotation, 3);
    // The defaults of the size mode: 10 x 10.
    ASSERT_TRUE(ConvertSourcePicture(*doc, profile));
    EXPECT_EQ(width(), 5);
    EXPECT_EQ(height(), 10);
}

TEST_F(ConvertTest, KeptAlphaIsTurnedAndScaledWithTheRecordAndNeverSharpened)
{
    // 2 x 2 blocks of their own colour and alpha, so halving is exact.
    const auto record = pngtest::makeRecord(8, 6, 32, true, [](int x, int y) {
        return uint32_t((x / 2 * 60) << 24 | (x / 2) << 16 | (y / 2) << 8 | 0x80);
    });
    openKeepingAlpha(record);
    GConvSettings s;
    s.rotation = 1;
    s.magnification = 50;
    s.sharpness = 1;
    ASSERT_TRUE(ConvertSourcePicture(*doc, s));

    const core::PngRecord& own = *doc->pngObject().GetRecord();
    ASSERT_EQ(own.width(), 3);
    ASSERT_EQ(own.height(), 4);
    EXPECT_EQ(own.alpha(), 1);
    // Halved to 4 x 3, turned clockwise: (X, Y) shows block (Y, 2 - X).
    const auto expected = pngtest::makeRecord(3, 4, 32, true, [](int x, int y) {
        return uint32_t((y * 60) << 24 | y << 16 | (2 - x) << 8 | 0x80);
    });
    EXPECT_TRUE(pngtest::sameRecords(expected, own));
    EXPECT_TRUE(testpic::sameColours(core::CPngLoad::RecordToPicture(
                                         own, core::CPngLoad::AlphaMode::Blend, doc->viewBackground()),
                                     doc->picture()));
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(ConvertTest, AFailedConversionWithKeptAlphaKeepsTheRecordAndPicture)
{
    struct Case {
        const char* what;
        int width, height;
        GConvSettings settings;
        bool limitMessage;
    } cases[] = {
        {"over the limit", 4600, 2, {GConvSettings::kByMagnification, 200, 10, 10, 0, 2}, true},
        // Turned, then scaled to no rows at all: the turn must not have reached the record.
        {"turned, then scaled to nothing", 40, 3, {GConvSettings::kByMagnification, 20, 10, 10, 0, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto record = pngtest::makeRecord(c.width, c.height, 32, true,
                                                [](int x, int y) { return uint32_t(x << 8 | y | 0x40000000); });
        openKeepingAlpha(record);
        const core::Picture before = doc->picture();
        EXPECT_FALSE(ConvertSourcePicture(*doc, c.settings));
        EXPECT_TRUE(pngtest::sameRecords(record, *doc->pngObject().GetRecord()));
        EXPECT_TRUE(doc->picture().sharesBlockWith(before));
        EXPECT_FALSE(doc->IsModified());
        if (c.limitMessage)
            EXPECT_EQ(prompter.shown(), (Texts{std::string(kLimitMessage)}));
    }
}

} // namespace
} // namespace converttest
