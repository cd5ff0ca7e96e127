// BMP files in the forms common programs write, through the picture loader: written by
// ImageMagick at test time (skipped when it is not installed) and built by hand for the
// forms it does not write (RLE4, top-down, the core header with 8 bits), plus damaged
// and hostile files.
#include "core/dib.h"
#include "core/loading/loader_fixture.h"
#include "support/file_bytes.h"
#include "support/picture_builders.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using core::Picture;
using loadtest::Loader;
using Bytes = std::vector<uint8_t>;
using Messages = std::vector<std::string>;

namespace {

constexpr const char* kDamaged = "BMP ﾌｧｲﾙが不良です";

// Every channel of every pixel within tolerance of the expected colour.
::testing::AssertionResult nearColours(const Picture& expected, const Picture& actual, int tolerance)
{
    const auto a = core::inspectDib(expected), b = core::inspectDib(actual);
    if (!a || !b)
        return ::testing::AssertionFailure() << "a record does not inspect";
    if (a->width != b->width || a->height != b->height)
        return ::testing::AssertionFailure() << "size " << b->width << "x" << b->height << ", expected "
                                             << a->width << "x" << a->height;
    for (int y = 0; y < a->height; ++y)
        for (int x = 0; x < a->width; ++x) {
            const uint32_t p = testpic::colourAt(expected, x, y), q = testpic::colourAt(actual, x, y);
            for (const int shift : {0, 8, 16})
                if (std::abs(int(p >> shift & 0xFF) - int(q >> shift & 0xFF)) > tolerance)
                    return ::testing::AssertionFailure() << "at " << x << "," << y << ": " << std::hex << q
                                                         << ", expected " << p;
        }
    return ::testing::AssertionSuccess();
}

bool haveImageMagick() { return std::system("command -v convert >/dev/null 2>&1") == 0; }

// Twelve colours, so that ImageMagick keeps them exactly in a palette.
Picture fewColours(int w, int h)
{
    std::vector<uint32_t> palette;
    for (uint32_t i = 0; i < 12; ++i)
        palette.push_back(0x100000u * (i * 21) + 0x0100u * (255 - i * 19) + (i * 97) % 256);
    return testpic::make(w, h, 8, palette, [](int x, int y) { return uint32_t((x / 3 + y * 5) % 12); });
}

TEST(BmpForms, FilesImageMagickWritesOpenWithTheirPixels)
{
    if (!haveImageMagick())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    struct Case {
        const char* what;
        const char* options; // between the source and the output
        const char* format;  // the output's prefix
        bool few;            // the twelve-colour source, else a photo-like one
        int depth;           // of the loaded record
        int tolerance;
    };
    const char* alpha = "-alpha set -channel A -evaluate set 50% +channel";
    const Case cases[] = {
        {"core header, 24 bits", "", "BMP2", false, 24, 0},
        {"core header, palette of 4 bits", "", "BMP2", true, 8, 0},
        {"40-byte header", "", "BMP3", false, 24, 0},
        {"V5 header", "", "BMP", false, 24, 0},
        {"V5 header, 32 bits with alpha", alpha, "BMP", false, 24, 0},
        {"40-byte header with alpha", alpha, "BMP3", false, 24, 0},
        {"V5 header, 16-bit bit fields 5-6-5", "-define bmp:subtype=RGB565", "BMP", false, 24, 8},
        {"RLE8, 40-byte header", "-compress RLE", "BMP3", true, 8, 0},
        {"RLE8, V5 header", "-compress RLE", "BMP", true, 8, 0},
    };
    testpic::TempDir dir;
    const Picture photo = testpic::photoLike(23, 17), few = fewColours(23, 17);
    loadtest::writeRecord(dir.file("photo.bmp"), photo);
    loadtest::writeRecord(dir.file("few.bmp"), few);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = dir.file("out.bmp");
        const std::string command = "convert '" + dir.file(c.few ? "few.bmp" : "photo.bmp") + "' " + c.options
                                    + " " + c.format + ":'" + out + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        Loader loader;
        const Picture pic = loader.ctrl.LoadPictureFile(out.c_str(), 0);
        ASSERT_TRUE(pic);
        EXPECT_EQ(loader.messages, Messages{});
        EXPECT_EQ(testpic::depthOf(pic), c.depth);
        EXPECT_TRUE(nearColours(c.few ? few : photo, pic, c.tolerance));
    }
}

// A BMP file built field by field: file header, an info header of headerSize bytes (12,
// 40, 108 or 124), bit-field masks after a 40-byte header, the colour table and pixels.
struct BmpBuilder {
    uint32_t headerSize = 40;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    std::vector<uint32_t> masks;   // written after a 40-byte header, inside a longer one
    std::vector<uint32_t> palette; // 0x00RRGGBB
    Bytes pixels;

    Bytes bytes() const
    {
        const bool core = headerSize == 12;
        const size_t maskBytes = headerSize == 40 ? 4 * masks.size() : 0;
        const size_t offBits = 14 + headerSize + maskBytes + palette.size() * (core ? 3 : 4);
        Bytes b(offBits, 0);
        auto le16 = [&](size_t at, uint32_t v) { core::writeLe16(b.data() + at, uint16_t(v)); };
        auto le32 = [&](size_t at, uint32_t v) { core::writeLe32(b.data() + at, v); };
        le16(0, core::kBitmapMark);
        le32(2, uint32_t(offBits + pixels.size()));
        le32(10, uint32_t(offBits));
        le32(14, headerSize);
        if (core) {
            le16(18, uint32_t(width));
            le16(20, uint32_t(height));
            le16(22, 1);
            le16(24, bitCount);
        } else {
            le32(18, uint32_t(width));
            le32(22, uint32_t(height));
            le16(26, 1);
            le16(28, bitCount);
            le32(30, compression);
            le32(46, uint32_t(palette.size()));
            for (size_t i = 0; i < masks.size(); ++i)
                le32(54 + 4 * i, masks[i]);
        }
        size_t at = 14 + headerSize + maskBytes;
        for (const uint32_t rgb : palette) {
            b[at] = uint8_t(rgb);
            b[at + 1] = uint8_t(rgb >> 8);
            b[at + 2] = uint8_t(rgb >> 16);
            at += core ? 3 : 4;
        }
        b.insert(b.end(), pixels.begin(), pixels.end());
        return b;
    }
};

const std::vector<uint32_t> kFour = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

// An 8-bit picture over kFour (or a longer palette) from rows of indices, top row first.
Picture indexed(const std::vector<std::vector<uint8_t>>& rows, const std::vector<uint32_t>& palette = kFour)
{
    return testpic::make(int(rows[0].size()), int(rows.size()), 8, palette,
                         [&](int x, int y) { return uint32_t(rows[size_t(y)][size_t(x)]); });
}

TEST(BmpForms, HandBuiltFormsOpenWithTheirPixels)
{
    struct Case {
        const char* what;
        BmpBuilder file;
        Picture expected;
        int depth;
    };
    const Picture rgb = testpic::make(3, 2, 24, {}, [](int x, int y) { return uint32_t(0x102030 * (x + 1) + 0x400000 * y); });
    // Pixels of rgb in the order of the file's rows with the given bytes a pixel.
    auto direct = [&](bool topDown, int bytes, auto pack) {
        Bytes out;
        for (int i = 0; i < 2; ++i) {
            const int y = topDown ? i : 1 - i;
            for (int x = 0; x < 3; ++x) {
                const uint32_t v = pack(testpic::colourAt(rgb, x, y));
                for (int k = 0; k < bytes; ++k)
                    out.push_back(uint8_t(v >> (8 * k)));
            }
            while (out.size() % 4)
                out.push_back(0);
        }
        return out;
    };
    auto same = [](uint32_t c) { return c; };
    auto withAlpha = [](uint32_t c) { return c | 0x7F000000u; };
    auto to565 = [](uint32_t c) { return (c >> 8 & 0xF800) | (c >> 5 & 0x07E0) | (c >> 3 & 0x1F); };
    const Picture rgb565 = testpic::make(3, 2, 24, {}, [&](int x, int y) {
        const uint32_t p = to565(testpic::colourAt(rgb, x, y));
        const uint32_t r = ((p >> 11) * 255 + 15) / 31, g = ((p >> 5 & 63) * 255 + 31) / 63, b = ((p & 31) * 255 + 15) / 31;
        return r << 16 | g << 8 | b;
    });
    const Picture grid = indexed({{1, 2, 3}, {0, 3, 1}});
    const Bytes gridBottomUp = {0, 3, 1, 0, 1, 2, 3, 0};
    const Bytes gridTopDown = {1, 2, 3, 0, 0, 3, 1, 0};

    Case cases[] = {
        {"24 bits top-down", {.width = 3, .height = -2, .pixels = direct(true, 3, same)}, rgb, 24},
        {"32 bits, alpha left out", {.width = 3, .height = 2, .bitCount = 32, .pixels = direct(false, 4, withAlpha)}, rgb, 24},
        {"32 bits top-down, V4 header", {.headerSize = 108, .width = 3, .height = -2, .bitCount = 32, .pixels = direct(true, 4, same)}, rgb, 24},
        {"16-bit bit fields after a 40-byte header",
         {.width = 3, .height = 2, .bitCount = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}, .pixels = direct(false, 2, to565)},
         rgb565, 24},
        {"32-bit bit fields in a V5 header",
         {.headerSize = 124, .width = 3, .height = 2, .bitCount = 32, .compression = 3,
          .masks = {0x00FF0000, 0x0000FF00, 0x000000FF}, .pixels = direct(false, 4, same)},
         rgb, 24},
        {"8 bits top-down", {.width = 3, .height = -2, .bitCount = 8, .palette = kFour, .pixels = gridTopDown}, grid, 8},
        {"core header, 8 bits, three-byte palette",
         {.headerSize = 12, .width = 3, .height = 2, .bitCount = 8, .palette = {0, 0xFF0000, 0x00FF00, 0x0000FF}, .pixels = gridBottomUp},
         grid, 8},
        // Bottom row: a run of two 1s, a literal 3; then end of line. Top row: literal 0 3 1
        // (padded to a word), end of picture.
        {"RLE8", {.width = 3, .height = 2, .bitCount = 8, .compression = 1, .palette = kFour,
                  .pixels = {2, 1, 1, 3, 0, 0, 0, 3, 0, 3, 1, 0, 0, 1}},
         indexed({{0, 3, 1}, {1, 1, 3}}), 8},
        // A jump of one right and one up leaves index 0 behind.
        {"RLE8 with a jump", {.width = 3, .height = 2, .bitCount = 8, .compression = 1, .palette = kFour,
                              .pixels = {1, 2, 0, 2, 1, 1, 1, 3, 0, 1}},
         indexed({{0, 0, 3}, {2, 0, 0}}), 8},
        // Runs alternate the two nibbles; a literal of three is padded to a word.
        {"RLE4", {.width = 5, .height = 2, .bitCount = 4, .compression = 2, .palette = kFour,
                  .pixels = {5, 0x12, 0, 0, 0, 3, 0x30, 0x20, 2, 0x11, 0, 1}},
         indexed({{3, 0, 2, 1, 1}, {1, 2, 1, 2, 1}}), 8},
    };
    testpic::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testpic::writeFileBytes(dir.file("hand.bmp"), c.file.bytes());
        Loader loader;
        const Picture pic = loader.ctrl.LoadPictureFile(dir.file("hand.bmp").c_str(), 0);
        ASSERT_TRUE(pic);
        EXPECT_EQ(loader.messages, Messages{});
        const auto l = core::inspectDib(pic);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->bitCount, c.depth);
        EXPECT_EQ(core::readLe32(pic.data() + core::dib_field::biSize), core::kInfoHeaderSize);
        EXPECT_TRUE(testpic::sameColours(c.expected, pic));
    }
}

// Streams that say more than the picture holds, jump out of it, or stop early are read
// as far as they stay inside it; headers that contradict the file are refused.
TEST(BmpForms, HostileRunsStayInsideAndContradictionsAreRefused)
{
    struct Case {
        const char* what;
        BmpBuilder file;
        bool loads;
    };
    const Case cases[] = {
        {"run longer than the row", {.width = 3, .height = 2, .bitCount = 8, .compression = 1, .palette = kFour, .pixels = {255, 1, 255, 2, 255, 3}}, true},
        {"jump out of the picture", {.width = 3, .height = 2, .bitCount = 8, .compression = 1, .palette = kFour, .pixels = {0, 2, 255, 255, 2, 1}}, true},
        {"literal longer than the stream", {.width = 3, .height = 2, .bitCount = 8, .compression = 1, .palette = kFour, .pixels = {0, 200, 1, 2}}, true},
        {"RLE4 literal past the row", {.width = 1, .height = 1, .bitCount = 4, .compression = 2, .palette = kFour, .pixels = {0, 9, 0x12, 0x31, 0x22, 0x11, 0x33, 0}}, true},
        {"no end at all", {.width = 4, .height = 4, .bitCount = 8, .compression = 1, .palette = kFour, .pixels = {0, 0, 0, 0, 0}}, true},
        {"many lines of no pixels", {.width = 2, .height = 1, .bitCount = 8, .compression = 1, .palette = kFour, .pixels = Bytes(400, 0)}, true},
        {"RLE8 on 4 bits", {.width = 2, .height = 1, .bitCount = 4, .compression = 1, .palette = kFour, .pixels = {2, 1, 0, 1}}, false},
        {"RLE top-down", {.width = 2, .height = -1, .bitCount = 8, .compression = 1, .palette = kFour, .pixels = {2, 1, 0, 1}}, false},
        {"run-length sides far beyond the bytes", {.width = 60000, .height = 60000, .bitCount = 8, .compression = 1, .palette = kFour, .pixels = {0, 1}}, false},
        {"mask that is no run of bits", {.width = 1, .height = 1, .bitCount = 16, .compression = 3, .masks = {0xF00F, 0x00F0, 0x0F00}, .pixels = {0, 0, 0, 0}}, false},
        {"mask beyond 16 bits", {.width = 1, .height = 1, .bitCount = 16, .compression = 3, .masks = {0xF0000, 0xF0, 0xF}, .pixels = {0, 0, 0, 0}}, false},
        {"bit fields on 24 bits", {.width = 1, .height = 1, .bitCount = 24, .compression = 3, .masks = {0xFF0000, 0xFF00, 0xFF}, .pixels = {0, 0, 0, 0}}, false},
        {"top-down rows past the end", {.width = 3, .height = -3, .bitCount = 24, .pixels = Bytes(24, 0)}, false},
        {"32-bit rows past the end", {.width = 3, .height = 2, .bitCount = 32, .pixels = Bytes(20, 0)}, false},
        {"core header rows past the end", {.headerSize = 12, .width = 3, .height = 2, .bitCount = 24, .pixels = Bytes(12, 0)}, false},
        {"height of -2^31", {.width = 1, .height = INT32_MIN, .bitCount = 24, .pixels = Bytes(4, 0)}, false},
        {"unknown compression", {.width = 1, .height = 1, .bitCount = 24, .compression = 4, .pixels = Bytes(4, 0)}, false},
        {"header of 64 bytes", {.headerSize = 64, .width = 1, .height = 1, .bitCount = 24, .pixels = Bytes(4, 0)}, false},
    };
    testpic::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testpic::writeFileBytes(dir.file("hostile.bmp"), c.file.bytes());
        Loader loader;
        const Picture pic = loader.ctrl.LoadPictureFile(dir.file("hostile.bmp").c_str(), 0);
        if (!c.loads) {
            EXPECT_FALSE(pic);
            EXPECT_EQ(loader.messages, Messages{kDamaged});
            continue;
        }
        ASSERT_TRUE(pic);
        EXPECT_EQ(loader.messages, Messages{});
        const auto l = core::inspectDib(pic);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->width, c.file.width);
        EXPECT_EQ(l->height, std::abs(c.file.height));
    }
}

} // namespace
