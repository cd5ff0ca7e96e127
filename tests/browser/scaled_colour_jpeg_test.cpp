// A colour JPEG decoded at a reduced DCT scale makes the same cells, within a hair, as the
// whole picture does.

#include "browser/browser_test_files.h"
#include "browser/catalog/cell_maker.h"
#include "browser/jpeg/scaled_colour_jpeg.h"
#include "core/dib.h"
#include "core/dib_ctrl.h"
#include "support/file_bytes.h"
#include "support/picture_builders.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Every expected value is the fewest eighths at which both scaled sides still reach the cell. 1000
// by 800 at one eighth is 125 by 100, short of 192, so two eighths give 250 by 200. 300 by 200 is
// short even at seven eighths, so it is decoded whole.
TEST(ScaledColourJpeg, ScaleKeepsBothSidesAtLeastTwiceTheCell)
{
    EXPECT_EQ(browser::ScaleEighthsFor(3000, 2000, 192), 1); // 375 x 250
    EXPECT_EQ(browser::ScaleEighthsFor(1000, 800, 192), 2);  // 250 x 200
    EXPECT_EQ(browser::ScaleEighthsFor(6000, 1000, 192), 2); // 1500 x 250: the short side rules
    EXPECT_EQ(browser::ScaleEighthsFor(300, 200, 192), 8);   // no room: decoded whole
    EXPECT_EQ(browser::ScaleEighthsFor(192, 4000, 192), 8);
}

// For each size the scaled decode must cover the cell on both sides yet be narrower than the
// source. The 96 and 48 pixel cells made from it and from the whole picture may differ by under
// 2.5 per byte on average and under 64 at worst.
TEST(ScaledColourJpeg, CellsMatchTheWholeDecodeWithinATolerance)
{
    testpic::TempDir dir;
    for (const auto& [w, h] : {std::pair{1600, 1200}, std::pair{900, 1300}, std::pair{2000, 420}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const std::string path = dir.file("photo.jpg");
        browsertest::writeColourJpeg(path, testpic::photoLike(w, h, uint32_t(w)));
        const core::Picture scaled = browser::DecodeScaledColourJpeg(path.c_str(), 192);
        ASSERT_TRUE(scaled);
        const auto layout = core::inspectDib(scaled);
        EXPECT_GE(layout->width, 192);
        EXPECT_GE(layout->height, 192);
        EXPECT_LT(layout->width, w);

        core::CDibCtrl dib(core::CDibCtrl::Flavour::Browser);
        const core::Picture whole = dib.LoadPictureFile(path.c_str(), 0);
        ASSERT_TRUE(whole);
        for (const int size : {96, 48}) {
            const core::Picture a = browser::MakeCell(dib, scaled, size, false);
            const core::Picture b = browser::MakeCell(dib, whole, size, false);
            ASSERT_TRUE(a && b);
            long total = 0;
            int worst = 0;
            const auto la = core::inspectDib(a), lb = core::inspectDib(b);
            for (int y = 0; y < size; ++y) {
                // Cells are 24-bit, so a row holds size × 3 bytes.
                for (int x = 0; x < size * 3; ++x) {
                    const int d = std::abs(int(la->imageRow(y)[x]) - int(lb->imageRow(y)[x]));
                    total += d;
                    worst = std::max(worst, d);
                }
            }
            const double mean = double(total) / (size * size * 3);
            EXPECT_LT(mean, 2.5) << "cell " << size;
            EXPECT_LT(worst, 64) << "cell " << size;
        }
    }
}

// A grey JPEG, a colour one too small to scale down, and one cut to a third of its bytes each give
// an empty picture.
TEST(ScaledColourJpeg, LeavesGreyTruncatedAndSmallFilesToTheWholeLoader)
{
    testpic::TempDir dir;
    browsertest::writeGreyJpeg(dir.file("grey.jpg"), 800, 800, [](int x, int) { return uint8_t(x); });
    EXPECT_FALSE(browser::DecodeScaledColourJpeg(dir.file("grey.jpg").c_str(), 192));
    browsertest::writeColourJpeg(dir.file("small.jpg"), testpic::photoLike(300, 200));
    EXPECT_FALSE(browser::DecodeScaledColourJpeg(dir.file("small.jpg").c_str(), 192));
    browsertest::writeColourJpeg(dir.file("cut.jpg"), testpic::photoLike(800, 800));
    std::vector<uint8_t> bytes = testpic::readFileBytes(dir.file("cut.jpg"));
    bytes.resize(bytes.size() / 3);
    testpic::writeFileBytes(dir.file("cut.jpg"), bytes);
    EXPECT_FALSE(browser::DecodeScaledColourJpeg(dir.file("cut.jpg").c_str(), 192));
}

} // namespace
