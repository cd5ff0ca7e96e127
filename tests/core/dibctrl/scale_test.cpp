#include "core/dib_ctrl.h"
#include "core/orvik32.h"
#include "ctrl_fixture.h"
#include "support/picture_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using core::Picture;
using namespace dibctrl_test;

namespace {

const char kReductionFailed[] = "画像縮小に失敗しました";

bool sameBytes(const Picture& a, const Picture& b)
{
    return a && b && a.size() == b.size() && std::equal(a.bytes().begin(), a.bytes().end(), b.bytes().begin());
}

std::vector<uint32_t> colourPalette()
{
    std::vector<uint32_t> p = testpic::greyPalette();
    p[7] = 0x00FF00;
    return p;
}

Picture textured(int bits, const std::vector<uint32_t>& palette = {})
{
    return testpic::make(37, 23, bits, palette, [bits](int x, int y) {
        const uint32_t v = uint32_t(x * 2654435761u ^ y * 40503u);
        switch (bits) {
        case 1: return v >> 7 & 1;
        case 4: return v >> 5 & 15;
        case 8: return v >> 9 & 255;
        case 16: return v >> 3 & 0x7FFF;
        default: return v & 0xFFFFFF;
        }
    });
}

Picture withoutSizeImage(Picture pic)
{
    poke32(pic, 34, 0);
    return pic;
}

TEST(ScalePicture, RatioOneReturnsTheVeryBlockItWasGiven)
{
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(testing::Message() << bits << "-bit");
        RecordingCtrl r;
        const Picture src = textured(bits, bits <= 8 ? testpic::greyPalette() : std::vector<uint32_t>{});
        const Picture out = r.ctrl.ScalePicture(src, 1.0);
        EXPECT_TRUE(out.sharesBlockWith(src));
        double ratio = 0;
        EXPECT_TRUE(r.ctrl.FitPicture(src, 37, 40, &ratio).sharesBlockWith(src));
        EXPECT_EQ(ratio, 1.0);
    }
}

TEST(ScalePicture, ReductionIsChosenByDepthAndRecordedImageSize)
{
    using Reducer = std::function<Picture(orvik::CDibCtrlSubs&, const Picture&, double)>;
    const Reducer bmToGrey = [](auto& s, auto& p, double r) { return s.ThinOutBmtoGrey(p, r); };
    const Reducer greyToGrey = [](auto& s, auto& p, double r) { return s.ThinOutGreytoGrey(p, r); };
    const Reducer palToDir = [](auto& s, auto& p, double r) { return s.ThinOutPaltoDir(p, r); };
    const Reducer dirToDir = [](auto& s, auto& p, double r) { return s.ThinOutDirtoDir(p, r); };
    const Reducer colToCol = [](auto& s, auto& p, double r) { return s.ThinOutColtoCol(p, r); };
    const Reducer simple = [](auto& s, auto& p, double r) { return s.ThinOutSimple(p, r); };
    struct Case { const char* name; Picture src; Reducer expected; Reducer other; };
    Picture colourNoCount = textured(8, colourPalette());
    poke32(colourNoCount, 46, 0);
    const Case cases[] = {
        {"1-bit", textured(1, {0, 0xFFFFFF}), bmToGrey, simple},
        {"1-bit without image size", withoutSizeImage(textured(1, {0, 0xFFFFFF})), bmToGrey, simple},
        {"4-bit", textured(4, testpic::greyPalette()), simple, nullptr},
        {"8-bit grey", textured(8, testpic::greyPalette()), greyToGrey, simple},
        {"8-bit colour", textured(8, colourPalette()), palToDir, greyToGrey},
        {"8-bit colour, biClrUsed 0", colourNoCount, palToDir, greyToGrey},
        {"8-bit without image size", withoutSizeImage(textured(8, colourPalette())), simple, palToDir},
        // The library reduces 16- and 24-bit pictures by area in ThinOutSimple too, so for
        // these the choice does not show in the result; the result must still be right.
        {"16-bit", textured(16), dirToDir, nullptr},
        {"16-bit without image size", withoutSizeImage(textured(16)), simple, nullptr},
        {"24-bit", textured(24), colToCol, nullptr},
        {"24-bit without image size", withoutSizeImage(textured(24)), simple, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCtrl r;
        orvik::CDibCtrlSubs subs;
        const std::vector<uint8_t> before(c.src.bytes().begin(), c.src.bytes().end());
        const Picture out = r.ctrl.ScalePicture(c.src, 0.4);
        ASSERT_TRUE(out);
        EXPECT_TRUE(sameBytes(out, c.expected(subs, c.src, 0.4)));
        // The two candidates must tell apart, or the case proves nothing.
        if (c.other) {
            EXPECT_FALSE(sameBytes(out, c.other(subs, c.src, 0.4)));
        }
        EXPECT_TRUE(std::equal(before.begin(), before.end(), c.src.bytes().begin())) << "source changed";
        EXPECT_TRUE(r.messages.empty());
    }
}

TEST(ScalePicture, AFailedReductionIsReportedAndGivesNull)
{
    for (double ratio : {0.0, -0.5, std::nan("")}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        RecordingCtrl r;
        EXPECT_FALSE(r.ctrl.ScalePicture(textured(24), ratio));
        EXPECT_EQ(r.messages, std::vector<std::string>{kReductionFailed});
    }
    // A damaged record is no reduction failure: null without a message.
    RecordingCtrl r;
    Picture bad = textured(24);
    poke16(bad, 0, 0x4D43);
    EXPECT_FALSE(r.ctrl.ScalePicture(bad, 0.5));
    EXPECT_TRUE(r.messages.empty());
}

TEST(EnlargePicture, FlatPicturesOfEveryDepthKeepTheirColour)
{
    struct Case { const char* name; Picture src; uint32_t colour; };
    const Case cases[] = {
        {"1-bit, set bits white", testpic::make(5, 3, 1, {0x000000, 0xFFFFFF}, [](int, int) { return 1u; }), 0xFFFFFF},
        {"1-bit, reversed palette", testpic::make(5, 3, 1, {0xFFFFFF, 0x000000}, [](int, int) { return 0u; }), 0xFFFFFF},
        {"4-bit", testpic::make(5, 3, 4, {0, 0, 0, 0x1080F0}, [](int, int) { return 3u; }), 0x1080F0},
        {"8-bit", testpic::make(5, 3, 8, colourPalette(), [](int, int) { return 7u; }), 0x00FF00},
        {"16-bit", testpic::make(5, 3, 16, {}, [](int, int) { return (31u << 10) | 2u; }), 0xF80010},
        {"24-bit", testpic::make(5, 3, 24, {}, [](int, int) { return 0x123456u; }), 0x123456},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCtrl r;
        Picture src = c.src;
        poke32(src, 38, 99);
        poke32(src, 42, 77);
        const Picture out = r.ctrl.ScalePicture(src, 2.5);
        const auto l = core::inspectDib(out);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->bitCount, 24);
        EXPECT_EQ(l->width, 12); // 12.5 truncated
        EXPECT_EQ(l->height, 7); // 7.5 truncated
        EXPECT_EQ(l->offBits, 54u);
        EXPECT_EQ(l->clrUsed, 0u);
        EXPECT_EQ(l->xPelsPerMeter, 99);
        EXPECT_EQ(l->yPelsPerMeter, 77);
        const Picture flat = testpic::make(12, 7, 24, {}, [&](int, int) { return c.colour; });
        EXPECT_TRUE(testpic::sameColours(flat, out));
    }
}

TEST(EnlargePicture, PixelsComeFromSmoothingTheSourceRows)
{
    orvik::CDibCtrlSubs subs;
    core::CDibCtrl ctrl;
    const Picture src = testpic::photoLike(13, 9);
    const Picture out = ctrl.EnlargePicture(src, 1.7);
    ASSERT_TRUE(out);
    Picture expected = testpic::make(22, 15, 24);
    const auto s = core::inspectDib(src);
    const auto d = core::mutableDib(expected);
    ASSERT_EQ(subs.Smooth24(s->pixels, 1, d->row(0), 13, 9, 22, 15, nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(testpic::sameColours(expected, out));

    // An 8-bit picture goes through the palette tables: same as smoothing its 24-bit form.
    const Picture pal = textured(8, colourPalette());
    EXPECT_TRUE(testpic::sameColours(ctrl.EnlargePicture(ctrl.Conv8to24(pal), 1.7), ctrl.EnlargePicture(pal, 1.7)));
}

TEST(EnlargePicture, NothingToMakeGivesNull)
{
    RecordingCtrl r;
    EXPECT_FALSE(r.ctrl.EnlargePicture(textured(32), 2.0));
    EXPECT_FALSE(r.ctrl.EnlargePicture(textured(24), 0.01)); // below one pixel
    EXPECT_FALSE(r.ctrl.EnlargePicture(textured(24), 1e12));  // beyond any int
    EXPECT_TRUE(r.messages.empty());
}

TEST(FitPicture, RatioIsTheTighterSideAndMayEnlarge)
{
    struct Case { int width, height; double ratio; int outW, outH; };
    const Case cases[] = {
        {50, 50, 0.5, 50, 25},      // width binds
        {400, 20, 0.4, 40, 20},     // height binds
        {400, 300, 4.0, 400, 200},  // enlarges
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "into " << c.width << " x " << c.height);
        RecordingCtrl r;
        const Picture src = testpic::photoLike(100, 50);
        double ratio = -1;
        const Picture out = r.ctrl.FitPicture(src, c.width, c.height, &ratio);
        EXPECT_DOUBLE_EQ(ratio, c.ratio);
        const auto l = core::inspectDib(out);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->width, c.outW);
        EXPECT_EQ(l->height, c.outH);
        EXPECT_TRUE(testpic::sameColours(r.ctrl.ScalePicture(src, c.ratio), out));
        EXPECT_TRUE(testpic::sameColours(out, r.ctrl.FitPicture(src, c.width, c.height))); // no out pointer
    }
}

TEST(FitPicture, TheBindingSideFillsTheBoxExactly)
{
    // width x (box / width) comes out a hair below box in doubles for these sides.
    struct Case { int width, box; };
    const Case cases[] = {{97, 100}, {161, 100}, {1077, 640}, {77, 640}};
    for (int bits : {1, 8, 24}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << bits << "-bit, " << c.width << " into " << c.box);
            RecordingCtrl r;
            const Picture src = testpic::make(c.width, 3, bits, bits == 8 ? testpic::greyPalette() : std::vector<uint32_t>{},
                                              [](int x, int) { return uint32_t(x & 1); });
            const auto l = core::inspectDib(r.ctrl.FitPicture(src, c.box, 100000));
            ASSERT_TRUE(l);
            EXPECT_EQ(l->width, c.box);
        }
    }
}

} // namespace
