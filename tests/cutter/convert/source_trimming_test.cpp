// Trimming the document's picture to one frame: the picture (and a kept RGBA record)
// cut to the frame, the frame gone, undo cleared; failures change nothing.

#include "convert_fixture.h"

#include "core/png/record_builders.h"
#include "cutter/convert/source_trimming.h"

namespace converttest {
namespace {

using cutter::TrimSourcePicture;

// The part of source inside r, as an independent reference.
core::Picture cutOf(const core::Picture& source, Rect r, int bitCount, const std::vector<uint32_t>& palette)
{
    return testpic::make(r.width(), r.height(), bitCount, palette,
                         [&](int x, int y) { return testpic::pixel(source, r.left + x, r.top + y); });
}

TEST_F(ConvertTest, TrimmingCutsThePictureToTheFrameInEveryDepth)
{
    const std::vector<uint32_t> twoLevel{0, 0xFFFFFF};
    const auto grey = testpic::greyPalette();
    struct Case {
        const char* what;
        core::Picture pic;
        std::vector<uint32_t> palette;
        Rect frame;
    } cases[] = {
        {"true colour", testpic::photoLike(40, 30), {}, {5, 7, 15, 17}},
        {"grey", testpic::make(23, 9, 8, grey, [](int x, int y) { return uint32_t(x * 11 + y); }), grey, {3, 1, 20, 8}},
        // A left edge inside a byte of a two-level row.
        {"two level", testpic::make(30, 6, 1, twoLevel, [](int x, int y) { return uint32_t((x * y + x / 3) % 2); }),
         twoLevel, {3, 2, 28, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.pic);
        const int slot = addFrame(c.frame);
        addFrame({0, 0, 2, 2});
        doc->SaveUndo();
        const int bits = bitCount();
        ASSERT_TRUE(TrimSourcePicture(*doc, slot));
        EXPECT_TRUE(testpic::sameColours(cutOf(c.pic, c.frame, bits, c.palette), doc->picture()));
        EXPECT_EQ(bitCount(), bits);
        EXPECT_FALSE(doc->IsFrame(slot));
        EXPECT_EQ(doc->FrameCount(), 1);
        EXPECT_FALSE(doc->undoAvailable());
        EXPECT_TRUE(doc->IsModified());
    }
}

TEST_F(ConvertTest, AFramePartlyOutsideKeepsTheCoveredPart)
{
    const auto pic = testpic::photoLike(20, 10);
    open(pic);
    const int slot = addFrame({12, 4, 31, 19});
    ASSERT_TRUE(TrimSourcePicture(*doc, slot));
    EXPECT_TRUE(testpic::sameColours(cutOf(pic, {12, 4, 20, 10}, 24, {}), doc->picture()));
}

TEST_F(ConvertTest, TrimmingWithKeptAlphaCutsTheRecordToo)
{
    const auto record = pngtest::makeRecord(12, 9, 32, true,
                                            [](int x, int y) { return uint32_t((x * 20) << 24 | x << 8 | y); });
    openKeepingAlpha(record);
    const int slot = addFrame({2, 3, 9, 8});
    ASSERT_TRUE(TrimSourcePicture(*doc, slot));
    const auto expected = pngtest::makeRecord(7, 5, 32, true, [](int x, int y) {
        return uint32_t(((x + 2) * 20) << 24 | (x + 2) << 8 | (y + 3));
    });
    EXPECT_TRUE(pngtest::sameRecords(expected, *doc->pngObject().GetRecord()));
    EXPECT_TRUE(testpic::sameColours(core::CPngLoad::RecordToPicture(
                                         expected, core::CPngLoad::AlphaMode::Blend, doc->viewBackground()),
                                     doc->picture()));
}

TEST_F(ConvertTest, TrimmingThatCannotBeDoneChangesNothing)
{
    // A 4-bit picture, as the clipboard gives it, cannot be cropped.
    const auto fourBit = testpic::make(8, 6, 4, {0, 0xFF0000, 0x00FF00, 0x0000FF},
                                       [](int x, int y) { return uint32_t((x + y) % 4); });
    ASSERT_TRUE(doc->OpenFromClipboard(fourBit.bytes().subspan(core::kFileHeaderSize)));
    // Frames that do not cover the picture, and slots that hold no frame, trim nothing.
    const auto trueColour = testpic::photoLike(8, 6);
    struct Case {
        const char* what;
        bool fromClipboard;
        Rect frame;
        int slotShift;  // added to the frame's slot: 0 uses the frame
        Texts told;
    } cases[] = {
        {"4-bit picture", true, {1, 1, 5, 5}, 0, {"扱えない画像形式です。"}},
        {"frame right of the picture", false, {8, 0, 12, 3}, 0, {}},
        {"frame below the picture", false, {0, 6, 3, 9}, 0, {}},
        {"free slot", false, {1, 1, 5, 5}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.fromClipboard)
            open(trueColour);
        const core::Picture before = doc->picture();
        const int slot = addFrame(c.frame);
        doc->SaveUndo();
        prompter.clearShown();
        EXPECT_FALSE(TrimSourcePicture(*doc, slot + c.slotShift));
        EXPECT_EQ(prompter.shown(), c.told);
        EXPECT_TRUE(doc->picture().sharesBlockWith(before));
        EXPECT_TRUE(doc->IsFrame(slot));
        EXPECT_TRUE(doc->undoAvailable());
        EXPECT_FALSE(doc->IsModified());
    }
    EXPECT_FALSE(TrimSourcePicture(*doc, -1));
    EXPECT_FALSE(TrimSourcePicture(*doc, 1000));
}

} // namespace
} // namespace converttest
