// The document's Save through the real writer: every extension, conversions, failures.
#include "cut_out_fixture.h"

#include "core/orvik32.h"
#include "support/sample_metadata.h"

namespace cuttest {
namespace {

// Only the shared fixture; each test opens its own picture.
class DocumentSaveTest : public CutOutTest {};

TEST_F(DocumentSaveTest, EveryExtensionWritesAFileOfThatFormat)
{
    struct Source {
        const char* what;
        core::Picture pic;
    };
    const Source sources[] = {
        {"24 bits", testpic::photoLike(13, 9)},
        {"grey", testpic::make(13, 9, 8, testpic::greyPalette(), [](int x, int y) { return uint32_t(x * 19 + y) & 255; })},
        {"two levels", testpic::make(13, 9, 1, {0, 0xFFFFFF}, [](int x, int y) { return uint32_t((x + y) % 2); })},
    };
    struct Format {
        const char* name;
        int bits24, bitsGrey, bitsBilevel;   // as read back
        bool lossless;
    };
    // Extensions match regardless of case (p.JPG); JPEG turns a two-level picture into 8 bits, GIF
    // gives 8 bits for all sources and PNG 24 for all.
    const Format formats[] = {{"p.bmp", 24, 8, 1, true}, {"p.JPG", 24, 8, 8, false}, {"p.jpeg", 24, 8, 8, false},
                              {"p.tif", 24, 8, 1, true}, {"p.gif", 8, 8, 8, false}, {"p.png", 24, 24, 24, true}};
    for (const Source& s : sources) {
        // A new document per source, so each opens its own picture.
        doc = std::make_unique<cutter::CTrimoraDoc>(prompter, profile, writer);
        openPicture(s.pic);
        for (const Format& f : formats) {
            SCOPED_TRACE(std::string(s.what) + " as " + f.name);
            // Set before each save, so finding it cleared afterwards shows this save cleared it.
            doc->SetModifiedFlag(true);
            ASSERT_TRUE(doc->SavePicture(outFile(f.name)));
            EXPECT_FALSE(doc->IsModified());
            const core::Picture back = readBack(outFile(f.name));
            // Picks the expected depth by the first letter of the source name: '2' for 24 bits,
            // 'g' for grey, anything else for two levels.
            const int expected = s.what[0] == '2' ? f.bits24 : s.what[0] == 'g' ? f.bitsGrey : f.bitsBilevel;
            EXPECT_EQ(testpic::depthOf(back), expected);
            // For lossless formats the colours must match the source itself, grey and two-level
            // included.
            if (f.lossless) {
                EXPECT_TRUE(testpic::sameColours(s.pic, back));
            }
        }
    }
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(DocumentSaveTest, ASavedPictureKeepsTheProfileAndTheExifDataOfItsFile)
{
    const std::vector<uint8_t> profile = testpic::adobeRgbProfile();
    // The test needs a real ICC profile from the system and is skipped without one.
    if (profile.empty())
        GTEST_SKIP() << "no ICC profiles in /usr/share/color/icc/ghostscript";
    const std::string source = dir.file("camera.jpg");
    ASSERT_EQ(orvik::CJpgLoad().JpgSave(source.c_str(), testpic::photoLike(48, 32),
                                        {profile, testpic::sampleExifBlock(true, 8, 48, 32)}),
              0);
    ASSERT_TRUE(doc->OnOpenDocument(source));
    // Saved over its own file first: what the file held was read when it was opened.
    for (const std::string& path : {source, outFile("copy.png"), outFile("copy.jpg")}) {
        SCOPED_TRACE(path);
        doc->SetModifiedFlag(true);
        ASSERT_TRUE(doc->SavePicture(path));
        const core::PictureMetadata back =
            path.ends_with(".png") ? testpic::pngMetadata(path) : testpic::jpegMetadata(path);
        EXPECT_TRUE(back.iccProfile == profile);
        // The two checked values must come back as 1 and 48, the latter equal to the width given
        // to sampleExifBlock.
        EXPECT_EQ(testpic::exifNumber(back.exif, 274), 1);
        EXPECT_EQ(testpic::exifNumber(back.exif, 40962), 48);
    }
    // A picture from the clipboard has no file and carries nothing.
    ASSERT_TRUE(doc->OpenFromClipboard(doc->CopyToClipboard()));
    ASSERT_TRUE(doc->SavePicture(outFile("pasted.jpg")));
    // So the JPEG written from it has neither a profile nor Exif data.
    EXPECT_TRUE(testpic::jpegMetadata(outFile("pasted.jpg")).empty());
}

TEST_F(DocumentSaveTest, AnUnknownExtensionWritesNothingAndAFailureKeepsTheFlag)
{
    openPicture(testpic::photoLike(4, 4));
    // An unknown extension still reports success though no file is written.
    EXPECT_TRUE(doc->SavePicture(outFile("p.xyz")));
    EXPECT_TRUE(outputNames().empty());
    doc->SetModifiedFlag(true);
    // A missing folder fails, keeps the modified flag and shows the message with the system's
    // reason on a new line.
    EXPECT_FALSE(doc->SavePicture(outFile("missing/p.bmp")));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(prompter.shown(), (Texts{"画像ファイルのセーブに失敗しました。\nNo such file or directory"}));
}

TEST_F(DocumentSaveTest, SavingReplacesTheFileOnlyWhenTheNewOneIsComplete)
{
    openPicture(testpic::photoLike(6, 5));
    { std::ofstream(outFile("p.png")) << "old"; }
    // The old text in p.png is replaced by a readable picture, and no temporary file stays beside
    // it.
    ASSERT_TRUE(doc->SavePicture(outFile("p.png")));
    EXPECT_TRUE(testpic::sameColours(testpic::photoLike(6, 5), readBack(outFile("p.png"))));
    EXPECT_EQ(outputNames(), (std::set<std::string>{"p.png"}));
}

} // namespace
} // namespace cuttest
