#include "doc_fixture.h"
#include "picture_files.h"

#include "core/dib.h"
#include "core/png/record_builders.h"
#include "support/picture_builders.h"

namespace doctest {
namespace {

constexpr std::string_view kKeepAlpha =
    "このPNG画像はアルファチャネルを持っています。\nアルファチャネルを生かして処理できますが、"
    "その場合は機能の一部に制限が加えられます。\nこのまま処理しますか? それともアルファチャネルを"
    "破棄しますか？\nこのまま処理する場合は 「はい」 ボタンを押してください。";
constexpr std::string_view kHowToRemove =
    "アルファチャネルを取り除く方法は2つあります。\n背景色を指定してアルファチャネルを処理し、"
    "取り除いてしまう方法と単にアルファチャネルを削除\nしてしまう方法があります。背景色を指定して"
    "アルファチャネルを処理する場合は\n「はい」 ボタンをおしてくだい。";
constexpr std::string_view kColourCancelled = "背景色の指定がキャンセルされました。デフォルト白で処理します。";

class PictureOpenTest : public DocTest {
protected:
    // 2 x 1 RGBA: a fully transparent (10, 20, 30) and an opaque (200, 100, 50) pixel.
    std::string alphaPng(const std::string& name = "a.png")
    {
        const auto record = pngtest::makeRecord(2, 1, 32, true, [](int x, int) {
            return x == 0 ? 0x000A141Eu : 0xFFC86432u;
        });
        return files.png(name, record);
    }
    int bitCount() const { return core::inspectDib(doc->picture())->bitCount; }

    PictureFiles files;
};

TEST_F(PictureOpenTest, OpeningAFileNamesTheSlotsAfterIt)
{
    const auto pic = testpic::photoLike(5, 3);
    const std::string path = files.bmp("shot.v2.bmp", pic);
    doc->DefaultFrame().outputName = "%D_$";
    ASSERT_TRUE(doc->OnOpenDocument(path));
    EXPECT_TRUE(testpic::sameColours(pic, doc->picture()));
    EXPECT_TRUE(doc->pictureLoaded());
    EXPECT_EQ(doc->picturePath(), path);
    EXPECT_EQ(doc->extension(), "bmp");
    EXPECT_EQ(doc->title(), "shot.v2.bmp");
    EXPECT_EQ(doc->GetFrame(0).outputName, "shot.v2_1");
    EXPECT_EQ(doc->GetFrame(999).outputName, "shot.v2_1000");
    EXPECT_TRUE(observer.saw("status   元画像ｻｲｽﾞ 5 X 3"));
    EXPECT_TRUE(observer.saw("path " + path + " | shot.v2.bmp"));
    Rect r;
    ASSERT_TRUE(doc->PictureRect(r));
    EXPECT_EQ(r, (Rect{0, 0, 5, 3}));
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(PictureOpenTest, FilePicturesArriveAsOneBitGreyOrTrueColour)
{
    struct Case {
        const char* what;
        core::Picture pic;
        int bitCount;
    } cases[] = {
        {"colour palette", testpic::make(3, 2, 8, {0xFF0000, 0x00FF00}, [](int x, int) { return x % 2; }), 24},
        {"grey palette", testpic::make(3, 2, 8, testpic::greyPalette(), [](int x, int) { return x * 9; }), 8},
        {"5-5-5", testpic::make(3, 2, 16, {}, [](int x, int y) { return uint32_t(x * 1000 + y); }), 24},
        {"two level", testpic::make(9, 2, 1, {0, 0xFFFFFF}, [](int x, int) { return x % 2; }), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(doc->LoadPicture(files.bmp("p.bmp", c.pic)));
        EXPECT_EQ(bitCount(), c.bitCount);
        EXPECT_TRUE(testpic::sameColours(c.pic, doc->picture()));
    }
}

TEST_F(PictureOpenTest, PicturesPast9000DotsAreRefused)
{
    const std::string wide = files.bmp("wide.bmp", testpic::make(9001, 1, 8, testpic::greyPalette()));
    EXPECT_FALSE(doc->LoadPicture(wide));
    EXPECT_EQ(prompter.shown(), (Texts{wide + "\n9000dot×9000dot 以上の画像は扱えません。"}));
    EXPECT_FALSE(doc->hasPicture());
    EXPECT_FALSE(doc->pictureLoaded());

    prompter.clearShown();
    const auto tall = pngtest::makeRecord(1, 9001, 24, false, [](int, int) { return 0u; });
    const std::string tallPath = files.png("tall.png", tall);
    EXPECT_FALSE(doc->LoadPicture(tallPath));
    EXPECT_EQ(prompter.shown(), (Texts{tallPath + "\n9000dot×9000dot 以上の画像は扱えません。"}));

    EXPECT_TRUE(doc->LoadPicture(files.bmp("edge.bmp", testpic::make(9000, 1, 8, testpic::greyPalette()))));
}

TEST_F(PictureOpenTest, KeepingTheAlphaChannelHoldsTheRecordAndShowsAFlatCopy)
{
    doc->setViewBackground(0x00FF00);
    prompter.answerYesNo(true);
    ASSERT_TRUE(doc->LoadPicture(alphaPng()));
    EXPECT_EQ(prompter.shown(), (Texts{std::string(kKeepAlpha)}));
    EXPECT_TRUE(doc->alphaKept());
    const core::PngRecord& record = *doc->pngObject().GetRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record.alpha(), 1);
    EXPECT_EQ(pngtest::pixelOf(record, 0, 0), 0x000A141Eu);
    EXPECT_EQ(testpic::pixel(doc->picture(), 0, 0), 0x00FF00u);   // the view's background
    EXPECT_EQ(testpic::pixel(doc->picture(), 1, 0), 0xC86432u);
}

TEST_F(PictureOpenTest, RemovingTheAlphaChannelFollowsTheTwoQuestions)
{
    struct Case {
        const char* what;
        bool overColour;
        std::optional<core::COLORREF> chosen;
        Texts shown;
        uint32_t transparentPixel;
    } cases[] = {
        {"over a chosen colour", true, core::rgb(0, 0, 255), {std::string(kKeepAlpha), std::string(kHowToRemove)}, 0x0000FF},
        {"colour cancelled: white", true, std::nullopt,
         {std::string(kKeepAlpha), std::string(kHowToRemove), std::string(kColourCancelled)}, 0xFFFFFF},
        {"alpha dropped", false, std::nullopt, {std::string(kKeepAlpha), std::string(kHowToRemove)}, 0x0A141E},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.clearShown();
        prompter.answerYesNo(false).answerYesNo(c.overColour);
        if (c.overColour)
            prompter.answerColour(c.chosen);
        ASSERT_TRUE(doc->LoadPicture(alphaPng()));
        EXPECT_EQ(prompter.shown(), c.shown);
        if (c.overColour)
            EXPECT_EQ(prompter.colourStarts(), (std::vector<core::COLORREF>{0xFFFFFF}));
        EXPECT_FALSE(doc->alphaKept());
        EXPECT_FALSE(*doc->pngObject().GetRecord());
        EXPECT_EQ(bitCount(), 24);
        EXPECT_EQ(testpic::pixel(doc->picture(), 0, 0), c.transparentPixel);
        EXPECT_EQ(testpic::pixel(doc->picture(), 1, 0), 0xC86432u);
    }
}

TEST_F(PictureOpenTest, APngWithoutAlphaAsksNothing)
{
    const auto record = pngtest::makeRecord(3, 2, 24, false, [](int x, int y) { return uint32_t(x * 40 + y); });
    ASSERT_TRUE(doc->LoadPicture(files.png("flat.PNG", record)));
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_FALSE(doc->alphaKept());
    EXPECT_FALSE(*doc->pngObject().GetRecord());
    EXPECT_EQ(testpic::pixel(doc->picture(), 2, 1), 81u);
}

TEST_F(PictureOpenTest, ANonPngUnderAPngNameFailsWithOneMessage)
{
    // What the reader found is told once; it is no file that could not be read.
    const std::string path = files.bmp("fake.png", testpic::photoLike(2, 2));
    EXPECT_FALSE(doc->LoadPicture(path));
    EXPECT_EQ(prompter.shown(), testpic::Texts{"PNG ファイルではありません。- " + path});
    EXPECT_FALSE(doc->pictureLoaded());
}

TEST_F(PictureOpenTest, TheNextPictureLetsTheKeptAlphaGo)
{
    prompter.answerYesNo(true);
    ASSERT_TRUE(doc->LoadPicture(alphaPng()));
    ASSERT_TRUE(doc->alphaKept());
    ASSERT_TRUE(doc->LoadPicture(files.bmp("next.bmp", testpic::photoLike(4, 4))));
    EXPECT_FALSE(doc->alphaKept());
    EXPECT_FALSE(*doc->pngObject().GetRecord());
}

TEST_F(PictureOpenTest, ASecondPictureReplacesTheFramesOfTheFirst)
{
    ASSERT_TRUE(doc->OnOpenDocument(files.bmp("first.bmp", testpic::photoLike(50, 50))));
    addFrame({0, 0, 10, 10});
    addFrame({10, 10, 20, 20});
    EXPECT_EQ(doc->GetFrame(1).outputName, "first-2");
    doc->SaveUndo();

    // What the shell's open command does: the question first, then the open.
    prompter.answerYesNo(true);
    ASSERT_TRUE(doc->SaveModified());
    ASSERT_TRUE(doc->OnOpenDocument(files.bmp("second.bmp", testpic::photoLike(40, 40))));
    EXPECT_EQ(prompter.shown(), (Texts{"枠が作成されています。セーブしますか？"}));
    EXPECT_TRUE(observer.saw("store frames"));
    EXPECT_EQ(doc->FrameCount(), 0);
    EXPECT_FALSE(doc->canUndo());
    EXPECT_EQ(doc->GetFrame(addFrame({0, 0, 5, 5})).outputName, "second-1");
}

TEST_F(PictureOpenTest, ClosingEmptiesTheDocument)
{
    ASSERT_TRUE(doc->OnOpenDocument(files.bmp("c.bmp", testpic::photoLike(8, 8))));
    addFrame({0, 0, 4, 4});
    doc->setFramesUnsaved(false);
    observer.events.clear();
    ASSERT_TRUE(doc->ClosePicture());
    EXPECT_FALSE(doc->hasPicture());
    EXPECT_FALSE(doc->pictureLoaded());
    EXPECT_EQ(doc->FrameCount(), 0);
    EXPECT_EQ(doc->title(), "無題");
    EXPECT_TRUE(doc->picturePath().empty());
    EXPECT_EQ(observer.events, (std::vector<std::string>{"release", "path 無題 | 無題", "status ", "update"}));
    Rect r;
    EXPECT_FALSE(doc->PictureRect(r));
    // New frames now carry no picture name.
    EXPECT_EQ(doc->GetFrame(addFrame({})).outputName, "-1");
}

} // namespace
} // namespace doctest
