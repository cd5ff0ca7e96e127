#include "doc_fixture.h"
#include "picture_files.h"

#include "core/png/record_builders.h"
#include "support/picture_builders.h"

namespace doctest {
namespace {

using core::Answer;

class SaveModifiedTest : public DocTest {
protected:
    void openModified()
    {
        path = files.bmp("m.bmp", testpic::photoLike(6, 6));
        ASSERT_TRUE(doc->OnOpenDocument(path));
        addFrame({0, 0, 3, 3});
        doc->setFramesUnsaved(false);
        doc->SaveUndo();
        doc->SetModifiedFlag(true);
    }
    std::string question() const { return path + " の変更を保存しますか？"; }

    PictureFiles files;
    std::string path;
};

TEST_F(SaveModifiedTest, CancelKeepsEverything)
{
    openModified();
    prompter.answerYesNoCancel(Answer::Cancel);
    EXPECT_FALSE(doc->SaveModified());
    EXPECT_EQ(prompter.shown(), (Texts{question()}));
    EXPECT_EQ(doc->FrameCount(), 1);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->canUndo());
}

TEST_F(SaveModifiedTest, YesSavesToThePicturePathAndNoDoesNot)
{
    for (Answer answer : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(answer == Answer::Yes ? "yes" : "no");
        writer.pictures.clear();
        openModified();
        prompter.answerYesNoCancel(answer);
        EXPECT_TRUE(doc->SaveModified());
        EXPECT_EQ(writer.pictures.size(), answer == Answer::Yes ? 1u : 0u);
        if (!writer.pictures.empty()) {
            EXPECT_EQ(writer.pictures[0].path, path);
            EXPECT_TRUE(writer.pictures[0].picture.sharesBlockWith(doc->picture()));
        }
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(doc->FrameCount(), 0);
        EXPECT_FALSE(doc->canUndo());
        prompter.clearShown();
    }
}

TEST_F(SaveModifiedTest, AFailedSaveIsToldAndStopsTheQuestion)
{
    openModified();
    writer.succeed = false;
    prompter.answerYesNoCancel(Answer::Yes);
    EXPECT_FALSE(doc->SaveModified());
    EXPECT_EQ(prompter.shown(), (Texts{question(), "画像ファイルのセーブに失敗しました。"}));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->FrameCount(), 1);
}

TEST_F(SaveModifiedTest, APictureWithoutAFileGoesThroughSaveAs)
{
    const auto pic = testpic::photoLike(3, 3);
    ASSERT_TRUE(doc->OpenFromClipboard(pic.bytes().subspan(14)));
    doc->SetModifiedFlag(true);

    prompter.answerYesNoCancel(Answer::Yes);
    EXPECT_FALSE(doc->SaveModified());   // Save As cancelled
    EXPECT_EQ(prompter.shown(), (Texts{"変更を保存しますか？"}));
    EXPECT_TRUE(observer.saw("save as"));
    EXPECT_TRUE(writer.pictures.empty());

    observer.saveAsPath = files.path("chosen.bmp");
    prompter.answerYesNoCancel(Answer::Yes);
    EXPECT_TRUE(doc->SaveModified());
    ASSERT_EQ(writer.pictures.size(), 1u);
    EXPECT_EQ(writer.pictures[0].path, observer.saveAsPath);
    EXPECT_EQ(doc->picturePath(), observer.saveAsPath);
    EXPECT_EQ(doc->title(), "chosen.bmp");
}

TEST_F(SaveModifiedTest, UnsavedFramesAreOfferedForStoringEitherWay)
{
    for (bool store : {true, false}) {
        SCOPED_TRACE(store);
        observer.events.clear();
        addFrame({0, 0, 5, 5});
        prompter.answerYesNo(store);
        EXPECT_TRUE(doc->SaveModified());
        EXPECT_EQ(prompter.shown(), (Texts{"枠が作成されています。セーブしますか？"}));
        EXPECT_EQ(observer.saw("store frames"), store);
        EXPECT_FALSE(doc->framesUnsaved());
        EXPECT_EQ(doc->FrameCount(), 0);
        prompter.clearShown();
    }
}

TEST_F(SaveModifiedTest, FramesThatWereNotStoredKeepThePicture)
{
    openModified();
    addFrame({1, 1, 4, 4});
    observer.framesStored = false;
    prompter.answerYesNoCancel(Answer::No);
    prompter.answerYesNo(true);
    EXPECT_FALSE(doc->SaveModified());
    EXPECT_EQ(prompter.shown(), (Texts{question(), "枠が作成されています。セーブしますか？"}));
    EXPECT_TRUE(observer.saw("store frames"));
    EXPECT_EQ(doc->FrameCount(), 2);
    EXPECT_TRUE(doc->framesUnsaved());
    EXPECT_TRUE(doc->canUndo());

    // Still unsaved: the next attempt asks about them again.
    prompter.clearShown();
    prompter.answerYesNo(false);
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_EQ(prompter.shown(), (Texts{"枠が作成されています。セーブしますか？"}));
    EXPECT_EQ(doc->FrameCount(), 0);
}

TEST_F(SaveModifiedTest, BatchModeAsksNothing)
{
    openModified();
    addFrame({1, 1, 2, 2});
    doc->setBatchMode(true);
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(doc->framesUnsaved());
    EXPECT_EQ(doc->FrameCount(), 0);
    EXPECT_TRUE(writer.pictures.empty());
}

TEST_F(SaveModifiedTest, SavingKeepsAlphaOnlyInPng)
{
    const auto record = pngtest::makeRecord(2, 2, 32, true, [](int x, int) { return x ? 0x80FFFFFFu : 0u; });
    for (const char* name : {"out.png", "out.jpg"}) {
        SCOPED_TRACE(name);
        writer.pictures.clear();
        writer.alphaRecords.clear();
        prompter.answerYesNo(true);
        ASSERT_TRUE(doc->LoadPicture(files.png("in.png", record)));
        ASSERT_TRUE(doc->alphaKept());
        doc->SetModifiedFlag(true);
        const bool png = std::string(name) == "out.png";
        ASSERT_TRUE(doc->SavePicture(files.path(name)));
        EXPECT_EQ(writer.alphaRecords.size(), png ? 1u : 0u);
        EXPECT_EQ(writer.pictures.size(), png ? 0u : 1u);
        EXPECT_EQ(doc->alphaKept(), png);
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(doc->title(), name);
        prompter.clearShown();
    }
}

TEST_F(SaveModifiedTest, AFailedAlphaSaveKeepsTheModifiedFlag)
{
    const auto record = pngtest::makeRecord(1, 1, 32, true, [](int, int) { return 0x7F000000u; });
    prompter.answerYesNo(true);
    ASSERT_TRUE(doc->LoadPicture(files.png("in.png", record)));
    doc->SetModifiedFlag(true);
    writer.succeed = false;
    EXPECT_FALSE(doc->SavePicture(files.path("out.png")));
    EXPECT_EQ(prompter.shown().back(), "画像ファイルのセーブに失敗しました。");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->alphaKept());
}

} // namespace
} // namespace doctest
