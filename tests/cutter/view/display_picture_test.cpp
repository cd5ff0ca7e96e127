// Which picture the view draws at each zoom, the fit cache, and the small engine-side
// pieces of the view: print page layout, selection status text, settings.
#include "core/dib.h"
#include "cutter/view/display_picture.h"
#include "cutter/view/display_reduction.h"
#include "cutter/view/print_layout.h"
#include "cutter/view/status_text.h"
#include "cutter/view/view_settings.h"
#include "cutter/view/zoom_table.h"
#include "support/in_memory_profile.h"
#include "support/picture_builders.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

namespace {

using cutter::DisplayPicture;
using Source = DisplayPicture::Source;

int widthOf(const core::Picture& pic)
{
    const auto layout = core::inspectDib(pic);
    return layout ? layout->width : -1;
}

TEST(DisplayPicture, ChoosesDocumentScaledOrCachedPicture)
{
    core::CDibCtrl worker;
    const core::Picture doc = testpic::photoLike(400, 300);
    DisplayPicture display;
    const cutter::zoom::Size client{500, 400};

    ASSERT_TRUE(display.prepare(worker, doc, cutter::zoom::kIndex100, 1.0, false, client));
    EXPECT_EQ(display.source(), Source::Document);
    EXPECT_TRUE(display.picture().sharesBlockWith(doc));

    ASSERT_TRUE(display.prepare(worker, doc, 4, 0.5, false, client));
    EXPECT_EQ(display.source(), Source::Scaled);
    EXPECT_EQ(widthOf(display.picture()), 200);

    // Large and enlarging: the document's picture, never an enlarged copy.
    ASSERT_TRUE(display.prepare(worker, doc, 21, 16.0, true, client));
    EXPECT_TRUE(display.picture().sharesBlockWith(doc));

    ASSERT_TRUE(display.prepare(worker, doc, cutter::zoom::kFitWindow, 0.7, false, client));
    EXPECT_EQ(display.source(), Source::CachedFit);
    const uint8_t* cached = display.picture().data();
    ASSERT_TRUE(display.prepare(worker, doc, 6, 1.0, false, client));
    // Back to fit in the same window: the same copy, not a new one.
    ASSERT_TRUE(display.prepare(worker, doc, cutter::zoom::kFitWindow, 0.7, false, client));
    EXPECT_EQ(display.picture().data(), cached);
    // Another window size makes a new one.
    ASSERT_TRUE(display.prepare(worker, doc, cutter::zoom::kFitWindow, 0.5, false, {300, 200}));
    EXPECT_EQ(widthOf(display.picture()), 200);
    EXPECT_EQ(display.cachedFitClient().width, 300);

    display.release();
    EXPECT_FALSE(display.picture());
    EXPECT_FALSE(display.hasCachedFit());
}

TEST(DisplayPicture, FourBitPictureIsWidenedForVisibleParts)
{
    core::CDibCtrl worker;
    const core::Picture doc = testpic::make(3000, 20, 4, {0x000000, 0xFF0000}, [](int x, int) { return x % 2; });
    DisplayPicture display;
    ASSERT_TRUE(display.prepare(worker, doc, 6, 1.0, true, {500, 400}));
    const auto layout = core::inspectDib(display.picture());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->bitCount, 8);
    EXPECT_TRUE(worker.CropPicture({0, 0, 10, 10}, display.picture()));
}

TEST(PrintLayout, TitleBoxAndFittedPicture)
{
    // A4 at 300 dpi: 11.811 pixels a millimetre.
    const double scale = 300 / 25.4;
    const int pageWidth = 2480;
    const int pageHeight = 3508;
    const cutter::PrintLayout wide = cutter::layOutPrintPage(pageWidth, pageHeight, scale, {8000, 6000});
    EXPECT_EQ(wide.title.left, 118);
    EXPECT_EQ(wide.title.top, 118);
    EXPECT_EQ(wide.title.width, 1772);
    EXPECT_EQ(wide.title.height, 59);
    EXPECT_EQ(wide.titleFontPixels, 47);
    // The width decides; the picture is centred in the height to spare.
    const int areaWidth = pageWidth - 236;
    const int areaHeight = pageHeight - 236 - 118;
    EXPECT_EQ(wide.picture.left, 118);
    EXPECT_EQ(wide.picture.width, areaWidth);
    EXPECT_EQ(wide.picture.height, int(6000 * (double(areaWidth) / 8000) + 0.5));
    EXPECT_EQ(wide.picture.top, 236 + (areaHeight - wide.picture.height) / 2);
    const cutter::PrintLayout tall = cutter::layOutPrintPage(pageWidth, pageHeight, scale, {100, 1000});
    EXPECT_EQ(tall.picture.height, areaHeight);
    EXPECT_EQ(tall.picture.left, 118 + (areaWidth - tall.picture.width) / 2);
    EXPECT_EQ(cutter::layOutPrintPage(200, 200, scale, {100, 100}).picture.width, 0);
}

TEST(ViewSettings, ReadDefaultsAndWriteBack)
{
    testpic::InMemoryProfile profile;
    const cutter::ViewSettings defaults = cutter::ViewSettings::read(profile);
    EXPECT_EQ(defaults.frameNamesShown, 0);
    EXPECT_EQ(defaults.displayMode, 0);
    EXPECT_EQ(defaults.frameColour, 0u);
    EXPECT_EQ(defaults.backgroundColour, 15137530u);
    cutter::ViewSettings s{1, 2, 0x0000FF, 0x123456};
    s.write(profile);
    EXPECT_EQ(profile.intAt("Settings", "WKDISPMODE"), 2);
    EXPECT_EQ(profile.intAt("Settings", "CLINECOLOR"), 255);
    const cutter::ViewSettings back = cutter::ViewSettings::read(profile);
    EXPECT_EQ(back.frameNamesShown, 1);
    EXPECT_EQ(back.backgroundColour, 0x123456u);
    profile.writeInt("Settings", "WKDISPMODE", 7);
    EXPECT_EQ(cutter::ViewSettings::read(profile).displayMode, 0);
}

class NoWriter : public cutter::PictureWriter {
public:
    bool writePicture(const std::string&, const core::Picture&, const core::PictureMetadata&) override { return false; }
    bool writeAlphaRecord(const std::string&, const core::PngRecord&, const core::PictureMetadata&) override { return false; }
};

TEST(StatusText, OneSelectedFrameOnly)
{
    testpic::ScriptedPrompter prompter;
    testpic::InMemoryProfile profile;
    NoWriter writer;
    cutter::CTrimoraDoc doc(prompter, profile, writer);
    EXPECT_EQ(cutter::selectionStatusText(doc), "");
    const int a = doc.NewFrame();
    doc.GetFrame(a).rect = {12, 34, 112, 84};
    doc.SelectFrame(a);
    EXPECT_EQ(cutter::selectionStatusText(doc), "  X=12, Y=34, W=100, H=50");
    const int b = doc.NewFrame();
    doc.SelectFrame(b);
    EXPECT_EQ(cutter::selectionStatusText(doc), "");
}

} // namespace

namespace {

TEST(DisplayReduction, BandsStartOnWholeSourceRows)
{
    EXPECT_EQ(cutter::reductionBandStarts(6000, 3000, 2), (std::vector<int>{0, 1500}));
    // 6000 -> 880: a band may start only every 11 target rows.
    const std::vector<int> starts = cutter::reductionBandStarts(6000, 880, 4);
    ASSERT_EQ(starts.size(), 4u);
    for (const int t : starts)
        EXPECT_EQ(int64_t(t) * 6000 % 880, 0) << t;
    // No whole-row start at all (a prime source height): one band.
    EXPECT_EQ(cutter::reductionBandStarts(7919, 300, 2).size(), 1u);
    EXPECT_EQ(cutter::reductionBandStarts(600, 100, 2).size(), 1u); // too few rows to share
}

TEST(DisplayReduction, SameAsTheWholePictureReduction)
{
    core::CDibCtrl worker;
    const core::Picture pic = testpic::photoLike(900, 1200, 7);
    for (const double ratio : {0.5, 0.25, 0.3, 0.14667}) {
        SCOPED_TRACE(ratio);
        const core::Picture whole = worker.ScalePicture(pic, ratio);
        const core::Picture banded = cutter::reduceForDisplay(worker, pic, ratio, 3);
        ASSERT_TRUE(banded);
        EXPECT_TRUE(testpic::sameColours(whole, banded));
    }
    // Other depths go through the picture's own reduction.
    const core::Picture grey = testpic::make(600, 600, 8, testpic::greyPalette(), [](int x, int y) { return (x ^ y) & 255; });
    EXPECT_TRUE(testpic::sameColours(worker.ScalePicture(grey, 0.5), cutter::reduceForDisplay(worker, grey, 0.5, 2)));
}

} // namespace
