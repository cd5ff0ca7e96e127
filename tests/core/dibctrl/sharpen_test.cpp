#include "core/dib_ctrl.h"
#include "core/orvik32.h"
#include "ctrl_fixture.h"
#include "support/picture_builders.h"

#include <gtest/gtest.h>

using core::Picture;
using namespace dibctrl_test;

namespace {

// What sharpening a 24-bit picture should give: the library's filter run in place
// over a private copy.
Picture sharpenedCopy(const Picture& pic24, int strength)
{
    Picture copy = Picture::fromBytes(pic24.bytes());
    auto m = core::mutableDib(copy);
    EXPECT_TRUE(m);
    orvik::CDibCtrlSubs subs;
    const int w = m->layout.width, h = m->layout.height;
    EXPECT_GE(subs.SharpConv(m->row(0), w, h, m->row(0), 0, 0, w, h, strength), 0);
    return copy;
}

std::vector<uint8_t> snapshot(const Picture& pic) { return {pic.bytes().begin(), pic.bytes().end()}; }

TEST(SharpenPicture, TwentyFourBitIsSharpenedInItsOwnBlock)
{
    core::CDibCtrl ctrl;
    Picture pic = testpic::photoLike(31, 17);
    const Picture expected = sharpenedCopy(pic, 40);
    ASSERT_FALSE(testpic::sameColours(pic, expected)) << "the filter must change this picture";
    const uint8_t* block = pic.data();
    const Picture out = ctrl.SharpenPicture(std::move(pic), 40);
    EXPECT_EQ(out.data(), block);
    EXPECT_TRUE(testpic::sameColours(expected, out));
}

TEST(SharpenPicture, TheCallersOtherHandleIsNeverChanged)
{
    core::CDibCtrl ctrl;
    const Picture kept = testpic::photoLike(31, 17);
    const std::vector<uint8_t> before = snapshot(kept);
    const Picture out = ctrl.SharpenPicture(kept, 60);
    ASSERT_TRUE(out);
    EXPECT_FALSE(out.sharesBlockWith(kept));
    EXPECT_EQ(snapshot(kept), before);
    EXPECT_TRUE(testpic::sameColours(sharpenedCopy(kept, 60), out));
}

TEST(SharpenPicture, PaletteAndSixteenBitPicturesBecomeSharpened24Bit)
{
    core::CDibCtrl ctrl;
    const Picture sources[] = {
        testpic::make(23, 14, 8, testpic::greyPalette(), [](int x, int y) { return uint32_t(x * 37 + y * 11) % 256; }),
        testpic::make(23, 14, 4, {0x000000, 0xFFFFFF, 0x00FF00}, [](int x, int y) { return uint32_t(x / 3 + y / 4) % 3; }),
        testpic::make(23, 14, 16, {}, [](int x, int y) { return uint32_t(x * 1111 + y * 3001) & 0x7FFF; }),
    };
    for (const Picture& src : sources) {
        const auto l = core::inspectDib(src);
        ASSERT_TRUE(l);
        SCOPED_TRACE(testing::Message() << l->bitCount << "-bit");
        const std::vector<uint8_t> before = snapshot(src);
        const Picture as24 = l->bitCount == 4 ? ctrl.Conv4to24(src) : l->bitCount == 8 ? ctrl.Conv8to24(src) : ctrl.Conv16to24(src);
        const Picture out = ctrl.SharpenPicture(src, 40);
        const auto o = core::inspectDib(out);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->bitCount, 24);
        EXPECT_TRUE(testpic::sameColours(sharpenedCopy(as24, 40), out));
        EXPECT_EQ(snapshot(src), before); // the handle kept here still holds the original
    }
}

TEST(SharpenPicture, OtherDepthsComeBackUnchanged)
{
    core::CDibCtrl ctrl;
    for (int bits : {1, 32}) {
        SCOPED_TRACE(testing::Message() << bits << "-bit");
        const Picture pic = testpic::make(9, 9, bits, bits == 1 ? std::vector<uint32_t>{0, 0xFFFFFF} : std::vector<uint32_t>{},
                                          [](int x, int y) { return uint32_t(x * 77 + y * 13); });
        const std::vector<uint8_t> before = snapshot(pic);
        const Picture out = ctrl.SharpenPicture(pic, 40);
        EXPECT_TRUE(out.sharesBlockWith(pic));
        EXPECT_EQ(snapshot(out), before);
    }
    EXPECT_FALSE(ctrl.SharpenPicture(Picture{}, 40));
}

} // namespace
