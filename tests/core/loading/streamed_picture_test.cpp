// Pictures read while their top rows are already in use: the rows a waiting reader is
// let at are final, and the whole picture is the one a whole load makes.
#include "core/dib.h"
#include "core/dib_ctrl.h"
#include "core/loading/streamed_picture.h"
#include "core/orvik32.h"
#include "core/png/png_load.h"
#include "support/picture_builders.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

using core::Picture;

// The bytes of image rows [0, rows) of a record.
bool sameTopRows(const Picture& expected, const Picture& actual, int rows)
{
    const auto e = core::inspectDib(expected);
    const auto a = core::inspectDib(actual);
    // Both pictures are stepped with the expected picture's stride, so they must share one layout,
    // which the callers check through equal sizes.
    for (int y = 0; y < rows; ++y)
        if (std::memcmp(e->imageRow(y), a->imageRow(y), e->stride) != 0)
            return false;
    return true;
}

TEST(StreamedPicture, ReadersWaitingForRowsSeeTheRowsOfTheWholeLoad)
{
    testpic::TempDir dir;
    const Picture colour = testpic::photoLike(61, 157, 3);
    const Picture grey = testpic::make(40, 131, 8, testpic::greyPalette(), [](int x, int y) { return uint32_t((x * 7 + y * 3) & 255); });
    struct Case {
        const char* type;
        std::string path;
    };
    const Case cases[] = {
        {"png", dir.file("colour.png")}, {"jpg", dir.file("colour.jpg")}, {"jpg", dir.file("grey.jpg")},
    };
    ASSERT_EQ(core::CPngLoad().PngSave(cases[0].path.c_str(), colour), 0);
    ASSERT_EQ(orvik::CJpgLoad().JpgSave(cases[1].path.c_str(), colour), 0);
    ASSERT_EQ(orvik::CJpgLoad().JpgSave(cases[2].path.c_str(), grey), 0);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        core::CDibCtrl whole;
        // A plain whole load of the same file gives the bytes every streamed result is held to.
        const Picture expected = whole.LoadPictureFile(c.path.c_str(), 0);
        ASSERT_TRUE(expected);
        const int height = core::inspectDib(expected)->height;

        std::vector<std::string> messages;
        core::StreamedPicture streamed([&](std::string_view t) { messages.emplace_back(t); });
        // Open reads only far enough to size and lay out the picture. The rows are filled later by
        // decode.
        const Picture pic = streamed.open(c.path, c.type, 9000, 9000);
        ASSERT_TRUE(pic);
        ASSERT_EQ(pic.size(), expected.size());
        // Headers and palette are there before any row.
        const size_t rowsStart = pic.size() - size_t(core::inspectDib(pic)->stride) * size_t(height);
        EXPECT_EQ(std::memcmp(pic.data(), expected.data(), rowsStart), 0);

        core::RowProgress progress;
        bool rowsFinal = true;
        std::thread reader([&] {
            // Asks for rows 1, 18, 35 and so on, up to 154 for a height of 157. Each granted
            // request must show rows identical to the whole load's.
            for (int rows = 1; rows <= height; rows += 17)
                if (!progress.waitForRows(rows) || !sameTopRows(expected, pic, rows))
                    rowsFinal = false;
        });
        // Decodes on this thread while the reader waits. The reader is joined before its flag is
        // read.
        streamed.decode(progress);
        reader.join();
        EXPECT_TRUE(rowsFinal);
        // After a complete decode the end is reported as reached.
        EXPECT_TRUE(progress.waitForEnd());
        EXPECT_TRUE(pic.bytes().size() == expected.bytes().size()
                    && std::memcmp(pic.data(), expected.data(), pic.size()) == 0);
        EXPECT_TRUE(messages.empty());
    }
}

TEST(StreamedPicture, FilesThatAreNotTheirPictureAsTheyStandAreLeftToTheWholeLoad)
{
    testpic::TempDir dir;
    const std::string alpha = dir.file("alpha.png");
    core::PngRecord record = core::PngRecord::allocate(8, 6, 32, true);
    ASSERT_TRUE(record);
    ASSERT_EQ(core::CPngLoad().PngSaveRecord(alpha.c_str(), record), 0);
    const std::string jpg = dir.file("big.jpg");
    ASSERT_EQ(orvik::CJpgLoad().JpgSave(jpg.c_str(), testpic::photoLike(30, 20)), 0);
    const std::string notPng = dir.file("fake.png");
    // A JPEG saved under a .png name.
    ASSERT_EQ(orvik::CJpgLoad().JpgSave(notPng.c_str(), testpic::photoLike(5, 5)), 0);

    struct Case {
        const char* what;
        std::string path;
        const char* type;
        int maxSide;
    };
    // Each case is refused: an alpha record, a side over the limit (30 > 29), a type not streamed,
    // a type that does not match the file, and a missing file.
    const Case cases[] = {
        {"alpha", alpha, "png", 9000},         {"wider than allowed", jpg, "jpg", 29},
        {"another type", jpg, "bmp", 9000},   {"no PNG", notPng, "png", 9000},
        {"missing", dir.file("none.jpg"), "jpg", 9000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> messages;
        core::StreamedPicture streamed([&](std::string_view t) { messages.emplace_back(t); });
        // Refusal is silent. These files are left to the whole load rather than reported as
        // errors.
        EXPECT_FALSE(streamed.open(c.path, c.type, c.maxSide, c.maxSide));
        // The streamed front() is evaluated only on failure, that is, only when messages is not
        // empty.
        EXPECT_TRUE(messages.empty()) << messages.front();
        // A decode without a picture ends at once, not whole.
        core::RowProgress progress;
        streamed.decode(progress);
        EXPECT_FALSE(progress.waitForRows(1));
    }
}

} // namespace
