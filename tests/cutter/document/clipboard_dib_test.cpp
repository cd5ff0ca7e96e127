#include "cutter/document/clipboard_dib.h"
#include "doc_fixture.h"

#include "core/dib.h"
#include "support/picture_builders.h"

#include <climits>
#include <cstring>

namespace doctest {
namespace {

using cutter::DibBlockError;
using Block = std::vector<uint8_t>;

Block blockOf(const core::Picture& pic)
{
    const auto bytes = pic.bytes().subspan(core::kFileHeaderSize);
    return {bytes.begin(), bytes.end()};
}

void put32(Block& b, size_t at, uint32_t v)
{
    core::writeLe32(b.data() + at, v);
}

// A 32-bit block of a picture's 24-bit pixels with a header of headerSize bytes, the
// given compression, and when bottomUp is false the rows top-down.
Block block32(const core::Picture& pic24, uint32_t headerSize, uint32_t compression, bool masksAfterHeader,
              bool bottomUp = true)
{
    const auto l = *core::inspectDib(pic24);
    const size_t stride = size_t(l.width) * 4;
    Block b(headerSize + (masksAfterHeader ? 12 : 0) + stride * size_t(l.height));
    put32(b, 0, headerSize);
    put32(b, 4, uint32_t(l.width));
    put32(b, 8, uint32_t(bottomUp ? l.height : -l.height));
    core::writeLe16(b.data() + 12, 1);
    core::writeLe16(b.data() + 14, 32);
    put32(b, 16, compression);
    uint8_t* masks = b.data() + (masksAfterHeader ? headerSize : 40);
    if (masksAfterHeader || headerSize >= 52) {
        put32(b, size_t(masks - b.data()), 0xFF0000);
        put32(b, size_t(masks - b.data()) + 4, 0xFF00);
        put32(b, size_t(masks - b.data()) + 8, 0xFF);
    }
    uint8_t* pixels = b.data() + headerSize + (masksAfterHeader ? 12 : 0);
    for (int stored = 0; stored < l.height; ++stored) {
        const int sourceRow = bottomUp ? stored : l.height - 1 - stored;
        for (int x = 0; x < l.width; ++x) {
            std::memcpy(pixels + size_t(stored) * stride + size_t(x) * 4, l.row(sourceRow) + x * 3, 3);
            pixels[size_t(stored) * stride + size_t(x) * 4 + 3] = 0xEE;
        }
    }
    return b;
}

core::Picture read(const Block& b, DibBlockError& error)
{
    return cutter::pictureFromClipboardDib(b, error);
}

TEST(ClipboardDib, PaletteAndTrueColourBlocksRoundTrip)
{
    const core::Picture pictures[] = {
        testpic::make(13, 3, 1, {0x000000, 0xFFFFFF}, [](int x, int y) { return (x + y) % 2; }),
        testpic::make(5, 4, 4, {0x102030, 0x405060, 0x708090}, [](int x, int y) { return (x + y) % 3; }),
        testpic::make(7, 2, 8, testpic::greyPalette(), [](int x, int y) { return x * 30 + y; }),
        testpic::photoLike(6, 5),
    };
    for (const auto& pic : pictures) {
        SCOPED_TRACE(core::inspectDib(pic)->bitCount);
        DibBlockError error = DibBlockError::Unsupported;
        const core::Picture back = read(blockOf(pic), error);
        ASSERT_TRUE(back);
        EXPECT_EQ(error, DibBlockError::None);
        EXPECT_TRUE(testpic::sameColours(pic, back));
        EXPECT_EQ(cutter::clipboardDibFromPicture(back), blockOf(pic));
    }
}

TEST(ClipboardDib, ThirtyTwoBitBlocksBecomeTwentyFourBit)
{
    const auto pic = testpic::photoLike(5, 3);
    struct Case {
        const char* what;
        Block block;
    } cases[] = {
        {"plain", block32(pic, 40, 0, false)},
        {"bit fields after the header", block32(pic, 40, 3, true)},
        {"V5 header with masks inside", block32(pic, 124, 3, false)},
        {"top-down", block32(pic, 40, 0, false, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DibBlockError error;
        const core::Picture back = read(c.block, error);
        ASSERT_TRUE(back);
        const auto l = core::inspectDib(back);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->bitCount, 24);
        EXPECT_EQ(l->offBits, 54u);
        EXPECT_EQ(l->sizeImage, l->stride * 3u);
        EXPECT_TRUE(testpic::sameColours(pic, back));
    }
}

TEST(ClipboardDib, ASmallerUsedColourCountShortensTheTable)
{
    auto pic = testpic::make(4, 2, 8, {0x112233, 0x445566, 0x778899}, [](int x, int) { return x % 3; });
    DibBlockError error;
    const core::Picture back = read(blockOf(pic), error);
    ASSERT_TRUE(back);
    EXPECT_EQ(core::inspectDib(back)->offBits, 54u + 12u);
    EXPECT_TRUE(testpic::sameColours(pic, back));

    // A 24-bit block may carry a colour table before its pixels: it is stepped over.
    const auto photo = testpic::photoLike(3, 2);
    Block b = blockOf(photo);
    put32(b, 32, 2);
    b.insert(b.begin() + 40, 8, 0x5A);
    EXPECT_TRUE(testpic::sameColours(photo, read(b, error)));
}

TEST(ClipboardDib, RefusedBlocks)
{
    const Block good = blockOf(testpic::make(4, 4, 8, testpic::greyPalette()));
    struct Case {
        const char* what;
        std::function<void(Block&)> damage;
    } cases[] = {
        {"shorter than a header", [](Block& b) { b.resize(39); }},
        {"header size past the block", [](Block& b) { put32(b, 0, uint32_t(b.size() + 1)); }},
        {"header size below 40", [](Block& b) { put32(b, 0, 12); }},
        {"16 bits", [](Block& b) { core::writeLe16(b.data() + 14, 16); }},
        {"2 bits", [](Block& b) { core::writeLe16(b.data() + 14, 2); }},
        {"RLE8", [](Block& b) { put32(b, 16, 1); }},
        {"bit fields on 8 bits", [](Block& b) { put32(b, 16, 3); }},
        {"width 0", [](Block& b) { put32(b, 4, 0); }},
        {"negative width", [](Block& b) { put32(b, 4, uint32_t(-4)); }},
        {"height 0", [](Block& b) { put32(b, 8, 0); }},
        {"most negative height", [](Block& b) { put32(b, 8, uint32_t(INT_MIN)); }},
        {"last row cut short", [](Block& b) { b.pop_back(); }},
        {"rows past the block", [](Block& b) { put32(b, 8, 0x7FFFFFFF); }},
        {"huge width", [](Block& b) { put32(b, 4, 0x7FFFFFFF); }},
        {"24 bits with a huge colour table", [](Block& b) { core::writeLe16(b.data() + 14, 24); put32(b, 32, 0xFFFFFFFF); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Block b = good;
        c.damage(b);
        DibBlockError error = DibBlockError::None;
        EXPECT_FALSE(read(b, error));
        EXPECT_EQ(error, DibBlockError::Unsupported);
    }
}

TEST_F(DocTest, OpeningFromTheClipboardStartsAnUntitledPicture)
{
    addFrame({0, 0, 5, 5});
    doc->SelectAll();
    doc->CopyFrames();
    doc->DeselectAll();
    doc->SaveUndo();
    prompter.answerYesNo(false);
    observer.events.clear();

    const auto pic = testpic::make(3, 2, 4, {0xFF0000, 0x00FF00}, [](int x, int) { return x % 2; });
    ASSERT_TRUE(doc->OpenFromClipboard(blockOf(pic)));
    EXPECT_EQ(prompter.shown(), (Texts{"枠が作成されています。セーブしますか？"}));
    EXPECT_TRUE(testpic::sameColours(pic, doc->picture()));
    EXPECT_EQ(core::inspectDib(doc->picture())->bitCount, 4);   // clipboard pictures keep 4 bits
    EXPECT_TRUE(doc->pictureLoaded());
    EXPECT_EQ(doc->FrameCount(), 0);
    EXPECT_EQ(doc->clipboardCount(), 0);
    EXPECT_FALSE(doc->canUndo());
    EXPECT_TRUE(doc->picturePath().empty());
    EXPECT_EQ(doc->title(), "無題.bmp");
    EXPECT_EQ(doc->GetFrame(0).outputName, "無題-1");
    EXPECT_EQ(doc->GetFrame(addFrame({})).outputName, "無題-1");
    EXPECT_EQ(observer.events, (std::vector<std::string>{"release", "status   元画像ｻｲｽﾞ 3 X 2",
                                                          "path 無題.bmp | 無題.bmp", "scroll 3x2", "update"}));
    EXPECT_EQ(doc->CopyToClipboard(), blockOf(pic));
}

TEST_F(DocTest, AnUnsupportedClipboardPictureKeepsTheCurrentOne)
{
    const auto first = testpic::photoLike(4, 4);
    ASSERT_TRUE(doc->OpenFromClipboard(blockOf(first)));
    Block b = blockOf(testpic::photoLike(2, 2));
    core::writeLe16(b.data() + 14, 16);
    EXPECT_FALSE(doc->OpenFromClipboard(b));
    EXPECT_EQ(prompter.shown(), (Texts{"扱えない画像形式です。"}));
    EXPECT_TRUE(testpic::sameColours(first, doc->picture()));
    EXPECT_TRUE(doc->pictureLoaded());
}

TEST_F(DocTest, NothingToCopyWithoutAPicture)
{
    EXPECT_TRUE(doc->CopyToClipboard().empty());
}

} // namespace
} // namespace doctest
