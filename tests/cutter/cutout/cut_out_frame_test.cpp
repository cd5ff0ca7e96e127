// One frame cut out of the document: every output type written in its pixel form and
// read back, scaling, sharpening, the base rectangle, kept alpha, failures.
#include "cut_out_fixture.h"

#include "core/png/png_load.h"
#include "core/png/record_builders.h"
#include "cutter/cutout/filter3x3.h"
#include "cutter/cutout/output_conversion.h"

#include <tiffio.h>

#include <fstream>
#include <iterator>

namespace cuttest {
namespace {

constexpr int32_t kPelsPerMeter = 3780;   // 96 dots per inch
const Rect kCropRect{2, 3, 30, 25};       // 28 x 22

// The stored form of a TIFF file's first directory; all four fields stay 0 when the file cannot be
// opened, so a later expectation on them fails instead of crashing.
struct TiffForm {
    uint16_t compression = 0, photometric = 0, bitsPerSample = 0, samples = 0;
};

// Opens the file with libtiff and reads four tags, taking libtiff's defaults for any tag the file
// leaves out.
TiffForm tiffForm(const std::string& path)
{
    TiffForm form;
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return form;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &form.compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PHOTOMETRIC, &form.photometric);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &form.bitsPerSample);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &form.samples);
    TIFFClose(tif);
    return form;
}

// Every byte of the file, so the written PNG can be searched for its resolution chunk.
std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class CutOutFrameTest : public CutOutTest {
protected:
    // A 24-bit 40 x 30 picture made with the 96 dpi resolution; the constructor then gives it
    // photo-like colours.
    core::Picture source = testpic::make(40, 30, 24, {}, {}, kPelsPerMeter);

    CutOutFrameTest()
    {
        const core::Picture photo = testpic::photoLike(40, 30, 7);
        // Both pictures are 40 x 30 at 24 bits, so their bytes line up; everything after the first
        // 54 bytes is taken from the photo-like picture, while the leading bytes of source stay as
        // testpic::make wrote them.
        std::copy(photo.data() + 54, photo.data() + photo.size(), source.mutableData() + 54);
    }
    // The expected pixels of a frame, cropped from the document's open picture rather than from
    // source, so they match what the engine cuts.
    core::Picture cropOf(const Rect& r)
    {
        core::CDibCtrl dib;
        return dib.CropPicture({r.left, r.top, r.right, r.bottom}, doc->picture());
    }
};

TEST_F(CutOutFrameTest, EveryOutputTypeIsWrittenInItsPixelFormWithTheResolution)
{
    openPicture(source);
    struct Case {
        int type;
        const char* file;
        int bits;          // as the loader reads the file back
        bool colourPalette;
        bool lossless;     // the 24-bit colours come back exactly
    };
    const Case cases[] = {
        {0, "t0.bmp", 24, false, true}, {1, "t1.bmp", 8, true, false},  {2, "t2.bmp", 1, false, false},
        {3, "t3.jpg", 24, false, false}, {4, "t4.jpg", 8, false, false}, {5, "t5.tif", 24, false, true},
        {6, "t6.tif", 8, false, false}, {7, "t7.tif", 1, false, false}, {8, "t8.gif", 8, true, false},
        {9, "t9.png", 24, false, true},
    };
    // Ten frames over the same rectangle, one per output type 0 to 9, each named t and its type;
    // the extension in the file name comes from the type, as the cases' file names show.
    for (const Case& c : cases)
        frame(addFrame(kCropRect, "t" + std::to_string(c.type))).outputType = c.type;
    // Overwrite-always with no question or progress sink; the run must succeed for every type
    // before anything is read back.
    ASSERT_TRUE(engine.CutOutFrames(*doc, out.path().string(), cutter::kOverwriteAlways, false, {}));

    core::CDibCtrl dib;
    const core::Picture crop = cropOf(kCropRect);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = outFile(c.file);
        // Read back through the picture loader, so each case's bits field is the loader's form of
        // the file, not necessarily the stored one.
        const core::Picture back = readBack(path);
        const auto l = core::inspectDib(back);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->width, 28);
        EXPECT_EQ(l->height, 22);
        EXPECT_EQ(l->bitCount, c.bits);
        // Only 8-bit results are checked for a colour palette: types 1 and 8 must carry one, the
        // grey results of types 4 and 6 must not.
        if (c.bits == 8) {
            EXPECT_EQ(dib.HasColourPalette(back), c.colourPalette ? 1 : 0);
        }
        if (c.lossless) {
            EXPECT_TRUE(testpic::sameColours(crop, back));
        }
        // Type 6 is exact only as grey: it must equal the crop turned grey by GreyFrom24, not the
        // 24-bit crop.
        if (c.type == 6) {
            EXPECT_TRUE(testpic::sameColours(cutter::GreyFrom24(crop), back)) << "grey levels";
        }
        // GIF has no resolution field; every other format carries it.
        if (c.type == 9) {
            // pHYs: 3780 x 3780 per metre (unit 1).
            const std::string phys("pHYs\x00\x00\x0e\xc4\x00\x00\x0e\xc4\x01", 13);
            EXPECT_NE(fileBytes(path).find(phys), std::string::npos);
        } else if (c.type != 8) {
            EXPECT_NEAR(l->xPelsPerMeter, kPelsPerMeter, 1);
            EXPECT_NEAR(l->yPelsPerMeter, kPelsPerMeter, 1);
        }
    }
    // The stored forms behind the loader's view: LZW for the 24-bit and grey TIFF files, with
    // three samples and black-as-minimum respectively, and Group 4 fax compression at one bit for
    // the two-level TIFF.
    EXPECT_EQ(tiffForm(outFile("t5.tif")).compression, COMPRESSION_LZW);
    EXPECT_EQ(tiffForm(outFile("t5.tif")).samples, 3);
    EXPECT_EQ(tiffForm(outFile("t6.tif")).compression, COMPRESSION_LZW);
    EXPECT_EQ(tiffForm(outFile("t6.tif")).photometric, PHOTOMETRIC_MINISBLACK);
    EXPECT_EQ(tiffForm(outFile("t7.tif")).compression, COMPRESSION_CCITTFAX4);
    EXPECT_EQ(tiffForm(outFile("t7.tif")).bitsPerSample, 1);
    // No output type may have raised a message through the prompter.
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(CutOutFrameTest, BaseRectangleFillsColourForColourTypesAndWhiteForGreyAndTwoLevels)
{
    openPicture(source);
    const core::COLORREF red = core::rgb(255, 0, 0);
    struct Case {
        int type;
        const char* file;
        uint32_t margin;
    };
    // Red margins only for the colour types 0 and 9; the grey types 6 and 4 and the two-level
    // types 2 and 7 fill the margin with white whatever the background colour.
    const Case cases[] = {{0, "b0.bmp", 0xFF0000}, {9, "b9.png", 0xFF0000}, {6, "b6.tif", 0xFFFFFF},
                          {4, "b4.jpg", 0xFFFFFF}, {2, "b2.bmp", 0xFFFFFF}, {7, "b7.tif", 0xFFFFFF}};
    for (const Case& c : cases) {
        // Each frame is named by the first two characters of its file name, such as b0, and the
        // type supplies the extension.
        WkFrame& f = frame(addFrame({0, 0, 20, 10}, std::string(c.file, 2)));
        f.outputType = c.type;
        f.outputMode = cutter::kOutputFixedSize;
        f.outputRect = {0, 0, 41, 41};
        // A set base rectangle makes the file the full box, with the scaled crop placed inside it
        // and the rest filled.
        f.baseRect = 1;
        f.backgroundColour = red;
    }
    ASSERT_TRUE(engine.CutOutFrames(*doc, out.path().string(), cutter::kOverwriteAlways, false, {}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const core::Picture back = readBack(outFile(c.file));
        ASSERT_TRUE(back);
        const auto l = core::inspectDib(back);
        // With the base rectangle the file takes the whole 41 x 41 box, unlike the aspect-kept
        // sizes without it.
        EXPECT_EQ(l->width, 41);
        EXPECT_EQ(l->height, 41);
        // The 20 x 10 crop becomes 41 x 20 (41 / 20 = 2.05): 10 margin rows below it and
        // the odd eleventh above.
        const uint32_t top = testpic::colourAt(back, 20, 0), bottom = testpic::colourAt(back, 20, 40);
        if (c.type == 4) {   // lossy: near white
            // Only the lowest byte of each colour is checked, since a lossy file need not return
            // exact white.
            EXPECT_GE(top & 0xFF, 0xF0u);
            EXPECT_GE(bottom & 0xFF, 0xF0u);
        } else {
            // Row trace at column 20: margin rows 0 to 10 (11 rows), picture rows 11 to 30 (20
            // rows), margin rows 31 to 40 (10 rows); 11 + 20 + 10 = 41.
            EXPECT_EQ(top, c.margin);
            EXPECT_EQ(bottom, c.margin);
            EXPECT_EQ(testpic::colourAt(back, 20, 10), c.margin) << "last margin row above";
            EXPECT_EQ(testpic::colourAt(back, 20, 31), c.margin) << "first margin row below";
            // Two-level pictures may hold white pixels of their own.
            if (c.type != 2 && c.type != 7) {
                // For the other types the picture rows must differ from the margin colour, which
                // shows the margin ends exactly where the trace says.
                EXPECT_NE(testpic::colourAt(back, 20, 11), c.margin) << "first picture row";
                EXPECT_NE(testpic::colourAt(back, 20, 30), c.margin) << "last picture row";
            }
        }
    }
}

TEST_F(CutOutFrameTest, FixedSizeWithoutBaseRectangleKeepsTheAspect)
{
    openPicture(source);
    struct Case {
        Rect rect;
        int outW, outH, expectW, expectH;
    };
    // s = min(outH / h, outW / w); the other side is the truncated scaled side.
    const Case cases[] = {{{0, 0, 20, 10}, 50, 50, 50, 25},
                          {{0, 0, 10, 30}, 50, 50, 16, 50},
                          {{5, 5, 35, 25}, 15, 40, 15, 10},
                          // 11 x (15 / 11) is a hair below 15 in doubles
                          {{0, 0, 11, 8}, 15, 40, 15, 10}};
    // Traces: 20 x 10 into 50 x 50 gives s = min(5, 2.5) = 2.5, so 50 x 25; 10 x 30 gives s =
    // 50/30 and width 16.67 cut to 16; 30 x 20 into 15 x 40 gives s = min(2, 0.5), so 15 x 10; 11
    // x 8 gives s = 15/11 and height 10.9 cut to 10, while the limiting side must come out as 15
    // itself.
    for (size_t i = 0; i < std::size(cases); ++i) {
        WkFrame& f = frame(addFrame(cases[i].rect, "a" + std::to_string(i)));
        // Only the mode and box change; the base rectangle stays at its default, so the file is
        // the scaled crop and not the box.
        f.outputMode = cutter::kOutputFixedSize;
        f.outputRect = {0, 0, cases[i].outW, cases[i].outH};
    }
    ASSERT_TRUE(engine.CutOutFrames(*doc, out.path().string(), cutter::kOverwriteAlways, false, {}));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto l = core::inspectDib(readBack(outFile("a" + std::to_string(i) + ".bmp")));
        ASSERT_TRUE(l) << i;
        EXPECT_EQ(l->width, cases[i].expectW) << i;
        EXPECT_EQ(l->height, cases[i].expectH) << i;
    }
}

TEST_F(CutOutFrameTest, MagnificationScalesEveryDepth)
{
    struct Case {
        const char* what;
        core::Picture pic;
        int type;
        int expectBits;
    };
    // The 1-bit case is cut with type 0 and comes back at 24 bits, so a scaled two-level picture
    // becomes a colour file.
    const Case cases[] = {
        {"24 bits", source, 0, 24},
        {"8-bit grey", testpic::make(40, 30, 8, testpic::greyPalette(), [](int x, int y) { return uint32_t(x * 6 + y) & 255; }), 1, 8},
        {"1 bit as grey", testpic::make(40, 30, 1, {0, 0xFFFFFF}, [](int x, int y) { return uint32_t((x / 3 + y / 3) % 2); }), 0, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh document for its own picture; the m50, m200 and m37 files of an
        // earlier case are replaced under the always mode.
        doc = std::make_unique<cutter::CTrimoraDoc>(prompter, profile, writer);
        openPicture(c.pic);
        for (int mag : {50, 200, 37}) {
            WkFrame& f = frame(addFrame(kCropRect, std::string("m") + std::to_string(mag)));
            f.magnification = mag;
            f.outputType = c.type;
        }
        ASSERT_TRUE(engine.CutOutFrames(*doc, out.path().string(), cutter::kOverwriteAlways, false, {}));
        for (int mag : {50, 200, 37}) {
            const auto l = core::inspectDib(readBack(outFile(std::string("m") + std::to_string(mag) + ".bmp")));
            ASSERT_TRUE(l) << mag;
            // From the 28 x 22 crop: 14 x 11 at 50, 56 x 44 at 200 and 10.36 x 8.14 at 37; the
            // tolerance of one leaves rounding or truncation open.
            EXPECT_NEAR(l->width, 28 * mag / 100.0, 1.0) << mag;
            EXPECT_NEAR(l->height, 22 * mag / 100.0, 1.0) << mag;
            EXPECT_EQ(l->bitCount, c.expectBits) << mag;
        }
    }
}

TEST_F(CutOutFrameTest, HundredPercentSkipsScalingButStillSharpens)
{
    openPicture(source);
    // Magnification stays at its default, which this test treats as 100 percent, so the plain
    // frame must equal the crop exactly.
    frame(addFrame(kCropRect, "sharp")).sharpening = 1;
    addFrame(kCropRect, "plain");
    ASSERT_TRUE(engine.CutOutFrames(*doc, out.path().string(), cutter::kOverwriteAlways, false, {}));
    core::CDibCtrl dib;
    const core::Picture crop = cropOf(kCropRect);
    EXPECT_TRUE(testpic::sameColours(crop, readBack(outFile("plain.bmp"))));
    // A 24-bit crop is expected to be sharpened by SharpenPicture at strength 40, and the next
    // check shows the sharpening changed the pixels.
    EXPECT_TRUE(testpic::sameColours(dib.SharpenPicture(cropOf(kCropRect), 40), readBack(outFile("sharp.bmp"))));
    EXPECT_FALSE(testpic::sameColours(crop, readBack(outFile("sharp.bmp"))));
}

TEST_F(CutOutFrameTest, EightBitPicturesAreSharpenedByTheThreeByThreeFilter)
{
    const core::Picture grey = testpic::make(40, 30, 8, testpic::greyPalette(), [](int x, int y) { return uint32_t(x * 7 ^ y * 5) & 255; });
    openPicture(grey);
    WkFrame& f = frame(addFrame(kCropRect, "g"));
    f.sharpening = 1;
    f.outputType = 1;
    ASSERT_TRUE(engine.CutOutFrames(*doc, out.path().string(), cutter::kOverwriteAlways, false, {}));
    // For an 8-bit crop the expected result is Filter3x3 rather than SharpenPicture.
    EXPECT_TRUE(testpic::sameColours(cutter::Filter3x3(cropOf(kCropRect), prompter), readBack(outFile("g.bmp"))));
}

TEST_F(CutOutFrameTest, KeptAlphaWritesRgbaPngWhateverTheType)
{
    // A 32-bit record with alpha; each pixel packs four 8-bit parts, the lowest a constant 0x40.
    const core::PngRecord record = pngtest::makeRecord(40, 30, 32, true, [](int x, int y) {
        return uint32_t((x * 6) & 255) << 24 | uint32_t(x * 5) << 16 | uint32_t(y * 7) << 8 | 0x40u;
    });
    const std::string path = dir.file("alpha.png");
    {
        core::CPngLoad png;
        ASSERT_EQ(png.PngSaveRecord(path.c_str(), record), 0);
    }
    // Opening a picture with alpha asks whether to keep it, so the scripted yes must be queued
    // before the open.
    prompter.answerYesNo(true);   // keep the alpha channel
    ASSERT_TRUE(doc->OnOpenDocument(path));
    ASSERT_TRUE(doc->alphaKept());
    prompter.clearShown();

    struct Case {
        int type, mode, mag, outW, outH, expectW, expectH;
    };
    // Traces from the 28 x 22 crop: type 3 at 50 percent gives 14 x 11; type 7 in mode 1 with a 56
    // x 100 box gives s = min(100/22, 56/28) = 2, so 56 x 44 and not the box, though the base
    // rectangle is set; type 8 at 200 percent gives 56 x 44.
    const Case cases[] = {{0, 0, 100, 0, 0, 28, 22}, {3, 0, 50, 0, 0, 14, 11}, {7, 1, 100, 56, 100, 56, 44},
                          {8, 0, 200, 0, 0, 56, 44}};
    for (const Case& c : cases) {
        WkFrame& f = frame(addFrame(kCropRect, "p" + std::to_string(c.type)));
        f.outputType = c.type;
        f.outputMode = c.mode;
        f.magnification = c.mag;
        f.outputRect = {0, 0, c.outW, c.outH};
        // Sharpening and the base rectangle are asked for on every frame, yet the type 0 result
        // must still equal the crop.
        f.sharpening = 1;
        f.baseRect = 1;
    }
    ASSERT_TRUE(engine.CutOutFrames(*doc, out.path().string(), cutter::kOverwriteAlways, false, {}));
    // Whatever the type, each output is a PNG named after its frame, and no other file is written.
    EXPECT_EQ(outputNames(), (std::set<std::string>{"p0.png", "p3.png", "p7.png", "p8.png"}));
    // The expected alpha crop comes from the document's PNG record, not from its 24-bit picture.
    const core::PngRecord crop = doc->pngObject().CropRecord(kCropRect.left, kCropRect.top, kCropRect.right, kCropRect.bottom);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        core::CPngLoad png;
        ASSERT_GT(png.PngOpen(outFile("p" + std::to_string(c.type) + ".png").c_str()), 0);
        const core::PngRecord* back = png.GetRecord();
        EXPECT_EQ(back->alpha(), 1);
        EXPECT_EQ(back->width(), c.expectW);
        EXPECT_EQ(back->height(), c.expectH);
        if (c.type == 0) {
            // Neither sharpening nor a canvas applies: the crop itself, alpha included.
            EXPECT_TRUE(pngtest::sameRecords(crop, *back));
        }
    }
}

TEST_F(CutOutFrameTest, AFrameOutsideThePictureFailsAndLeavesNoFile)
{
    openPicture(source);
    // The picture is 40 x 30, so this rectangle starting at (50, 40) lies wholly outside it.
    const int slot = addFrame({50, 40, 60, 50}, "outside");
    EXPECT_FALSE(engine.CutOutFrame(*doc, slot, outFile("outside.bmp"), nullptr));
    EXPECT_FALSE(engine.CutOutFrame(*doc, 999, outFile("free.bmp"), nullptr)) << "free slot";
    // An output size of nothing cannot be scaled into.
    WkFrame& f = frame(addFrame(kCropRect, "nothing"));
    f.outputMode = cutter::kOutputFixedSize;
    f.outputRect = {0, 0, 0, 10};
    // Slot 1 is the zero-width frame only because NewFrame handed out slots 0 and 1 in order.
    EXPECT_FALSE(engine.CutOutFrame(*doc, 1, outFile("nothing.bmp"), nullptr));
    // None of the three failures may leave a file behind.
    EXPECT_TRUE(outputNames().empty());
}

TEST_F(CutOutFrameTest, AFailedWriteLeavesNeitherTheFileNorATemporaryOne)
{
    openPicture(source);
    const int slot = addFrame(kCropRect, "x");
    frame(slot).outputType = 8;
    // The target is a folder: the complete temporary file cannot be renamed onto it.
    std::filesystem::create_directory(outFile("x.gif"));
    // The last argument is true for a target that already exists, as in the replace gate test
    // below.
    EXPECT_FALSE(engine.CutOutFrame(*doc, slot, outFile("x.gif"), nullptr, true));
    // Only the folder stays: the temporary file written beside it is gone after the failed rename.
    EXPECT_EQ(outputNames(), (std::set<std::string>{"x.gif"}));
    EXPECT_TRUE(std::filesystem::is_directory(outFile("x.gif")));
    // A missing folder fails before anything is written.
    EXPECT_FALSE(engine.CutOutFrame(*doc, slot, outFile("missing/x.gif"), nullptr));
}

TEST_F(CutOutFrameTest, TheReplaceGateHoldsBackOnlyFilesThatReplaceOne)
{
    openPicture(source);
    const int slot = addFrame(kCropRect, "x");
    std::ofstream(outFile("old.bmp")) << "mine";
    int asked = 0;
    bool open = false;
    // The gate counts its calls and answers with open, which starts closed.
    engine.writer().setReplaceGate([&] {
        ++asked;
        return open;
    });
    // old.bmp exists and the write says it replaces one, so the closed gate holds it back and the
    // call fails.
    EXPECT_FALSE(engine.CutOutFrame(*doc, slot, outFile("old.bmp"), nullptr, true));
    // A file that is new does not consult the gate, so the write goes through.
    EXPECT_TRUE(engine.CutOutFrame(*doc, slot, outFile("new.bmp"), nullptr, false));
    EXPECT_EQ(asked, 1) << "a new file is not held back";
    EXPECT_EQ(outputNames(), (std::set<std::string>{"old.bmp", "new.bmp"})) << "no temporary file is left";
    std::ifstream old(outFile("old.bmp"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "mine");

    open = true;
    // With the gate open the same frame replaces old.bmp, which must then hold the same pixels as
    // new.bmp.
    EXPECT_TRUE(engine.CutOutFrame(*doc, slot, outFile("old.bmp"), nullptr, true));
    EXPECT_TRUE(testpic::sameColours(core::CDibCtrl().LoadPictureFile(outFile("new.bmp").c_str(), 0),
                                     core::CDibCtrl().LoadPictureFile(outFile("old.bmp").c_str(), 0)));
}

} // namespace
} // namespace cuttest
