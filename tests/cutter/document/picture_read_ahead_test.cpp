// A picture read ahead on another thread is the picture the document's own open reads,
// taken only while the file is unchanged; a read ahead that fails or changes leaves the
// ordinary open to read the file and say what it says, once.
#include "doc_fixture.h"
#include "picture_files.h"

#include "core/orvik32.h"
#include "core/png/record_builders.h"
#include "cutter/document/picture_read_ahead.h"
#include "support/file_bytes.h"
#include "support/picture_builders.h"
#include "support/sample_metadata.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <functional>

namespace doctest {
namespace {

using cutter::ReadAheadPicture;

std::vector<uint8_t> bytesOf(const core::Picture& pic)
{
    return {pic.bytes().begin(), pic.bytes().end()};
}

class PictureReadAheadTest : public DocTest {
protected:
    // A second document beside the fixture's, for the ordinary open to compare with.
    testpic::ScriptedPrompter plainPrompter;
    FakeWriter plainWriter;
    CTrimoraDoc plain{plainPrompter, profile, plainWriter};
    PictureFiles files;
};

TEST_F(PictureReadAheadTest, APictureReadAheadIsThePictureTheOpenReads)
{
    core::PictureMetadata camera{testpic::adobeRgbProfile(), testpic::sampleExifBlock(false)};
    const auto alpha = pngtest::makeRecord(7, 5, 32, true, [](int x, int y) { return uint32_t(x * 0x1F3A5B11u + y * 0x370000u); });
    const auto flat = pngtest::makeRecord(7, 5, 24, false, [](int x, int y) { return uint32_t(x * 0x10203u + y * 0x302010u); });
    struct Case {
        const char* what;
        std::function<std::string()> write;
        std::vector<bool> answers;   // to the alpha questions of a PNG with alpha
    } cases[] = {
        {"PNG without alpha", [&] { return files.png("flat.png", flat); }, {}},
        {"PNG with alpha kept", [&] {
             const std::string path = files.path("kept.png");
             EXPECT_EQ(core::CPngLoad().PngSaveRecord(path.c_str(), alpha, {camera, {}}), 0);
             return path;
         }, {true}},
        {"PNG with alpha dropped", [&] { return files.png("dropped.png", alpha); }, {false, false}},
        {"JPEG with profile and EXIF", [&] {
             const std::string path = files.path("camera.jpg");
             EXPECT_EQ(orvik::CJpgLoad().JpgSave(path.c_str(), testpic::photoLike(9, 6), camera), 0);
             return path;
         }, {}},
        {"colour palette BMP", [&] {
             return files.bmp("palette.bmp", testpic::make(5, 3, 8, {0xFF0000, 0x00FF00, 0x123456},
                                                           [](int x, int y) { return uint32_t((x + y) % 3); }));
         }, {}},
        {"5-5-5 BMP", [&] {
             return files.bmp("555.bmp", testpic::make(5, 3, 16, {}, [](int x, int y) { return uint32_t(x * 1111 + y * 77); }));
         }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = c.write();
        for (testpic::ScriptedPrompter* p : {&prompter, &plainPrompter}) {
            p->clearShown();
            for (bool answer : c.answers)
                p->answerYesNo(answer);
        }
        ASSERT_TRUE(plain.OnOpenDocument(path));

        auto ahead = ReadAheadPicture::read(path);
        ASSERT_NE(ahead, nullptr);
        ASSERT_TRUE(doc->OnOpenDocument(path, std::move(ahead)));

        EXPECT_EQ(bytesOf(doc->picture()), bytesOf(plain.picture()));
        EXPECT_EQ(doc->metadata().iccProfile, plain.metadata().iccProfile);
        EXPECT_EQ(doc->metadata().exif, plain.metadata().exif);
        EXPECT_EQ(doc->alphaKept(), plain.alphaKept());
        const core::PngRecord& kept = *doc->pngObject().GetRecord();
        const core::PngRecord& plainKept = *plain.pngObject().GetRecord();
        ASSERT_EQ(bool(kept), bool(plainKept));
        if (kept)
            EXPECT_TRUE(std::equal(kept.pixels(), kept.pixels() + kept.imageBytes(), plainKept.pixels(),
                                   plainKept.pixels() + plainKept.imageBytes()));
        EXPECT_EQ(prompter.shown(), plainPrompter.shown()) << "the same questions, from the document";
        EXPECT_EQ(doc->title(), plain.title());
    }
}

TEST_F(PictureReadAheadTest, OnlyAnUnchangedFileIsTakenFromTheReadAhead)
{
    const core::Picture first = testpic::photoLike(6, 4, 1);
    const core::Picture second = testpic::photoLike(6, 4, 2);
    {
        SCOPED_TRACE("same size and time: the read-ahead is taken, the file is not read again");
        const std::string path = files.bmp("same.bmp", first);
        auto ahead = ReadAheadPicture::read(path);
        ASSERT_NE(ahead, nullptr);
        ASSERT_TRUE(testpic::rewriteKeepingStamp(path, bytesOf(second)));
        ASSERT_TRUE(doc->OnOpenDocument(path, std::move(ahead)));
        EXPECT_EQ(bytesOf(doc->picture()), bytesOf(first));
    }
    {
        SCOPED_TRACE("written again since: read again");
        const std::string path = files.bmp("changed.bmp", first);
        auto ahead = ReadAheadPicture::read(path);
        ASSERT_NE(ahead, nullptr);
        files.bmp("changed.bmp", second);
        const timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
        ASSERT_TRUE(doc->OnOpenDocument(path, std::move(ahead)));
        EXPECT_EQ(bytesOf(doc->picture()), bytesOf(second));
    }
    {
        SCOPED_TRACE("another path: read from its own file");
        const std::string path = files.bmp("other.bmp", second);
        auto ahead = ReadAheadPicture::read(files.bmp("read.bmp", first));
        ASSERT_NE(ahead, nullptr);
        ASSERT_TRUE(doc->OnOpenDocument(path, std::move(ahead)));
        EXPECT_EQ(bytesOf(doc->picture()), bytesOf(second));
    }
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(PictureReadAheadTest, AFailedOrChangedReadAheadLeavesTheMessagesToTheOpenOnce)
{
    const std::string tooWide = files.bmp("wide.bmp", testpic::make(9001, 1, 8, testpic::greyPalette()));
    const std::string notPng = files.bmp("fake.png", testpic::photoLike(2, 2));
    const std::string damaged = files.path("damaged.jpg");
    ASSERT_EQ(orvik::CJpgLoad().JpgSave(damaged.c_str(), testpic::photoLike(16, 16)), 0);

    for (const std::string& path : {tooWide, notPng}) {
        SCOPED_TRACE(path);
        prompter.clearShown();
        plainPrompter.clearShown();
        EXPECT_EQ(ReadAheadPicture::read(path), nullptr) << "the read-ahead fails quietly";
        EXPECT_TRUE(prompter.shown().empty());
        EXPECT_FALSE(plain.OnOpenDocument(path));
        EXPECT_FALSE(doc->OnOpenDocument(path, ReadAheadPicture::read(path)));
        ASSERT_FALSE(plainPrompter.shown().empty());
        EXPECT_EQ(prompter.shown(), plainPrompter.shown());
    }
    {
        SCOPED_TRACE("damaged after it was read ahead");
        prompter.clearShown();
        plainPrompter.clearShown();
        auto ahead = ReadAheadPicture::read(damaged);
        ASSERT_NE(ahead, nullptr);
        std::vector<uint8_t> bytes = testpic::readFileBytes(damaged);
        bytes.resize(bytes.size() / 3);
        testpic::writeFileBytes(damaged, bytes);
        const bool plainOpened = plain.OnOpenDocument(damaged);
        EXPECT_EQ(doc->OnOpenDocument(damaged, std::move(ahead)), plainOpened);
        ASSERT_FALSE(plainPrompter.shown().empty());
        EXPECT_EQ(prompter.shown(), plainPrompter.shown());
        EXPECT_EQ(bytesOf(doc->picture()), bytesOf(plain.picture()));
    }
}

TEST(PictureReadAhead, TakesOnlyThePathItReadAndWaitsForAReadThatIsDropped)
{
    PictureFiles files;
    const std::string one = files.bmp("one.bmp", testpic::photoLike(8, 8, 1));
    const std::string two = files.bmp("two.bmp", testpic::photoLike(8, 8, 2));
    cutter::PictureReadAhead readAhead;
    EXPECT_EQ(readAhead.take(one), nullptr) << "nothing started";
    readAhead.start(one);
    auto taken = readAhead.take(one);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->path(), one);
    EXPECT_EQ(readAhead.take(one), nullptr) << "taken once";
    readAhead.start(one);
    EXPECT_EQ(readAhead.take(two), nullptr) << "a read of another file is dropped";
    readAhead.start(two);
    readAhead.start(one);   // the read of two is waited for and dropped
    EXPECT_NE(readAhead.take(one), nullptr);
    readAhead.start(two);   // left under way: the destructor waits for it
}

} // namespace
} // namespace doctest
