/*
 * Tests CPngLoad's reading of PNG files that pngtest::encode writes on the spot. Each colour type
 * becomes a bottom-up record of 24 or 32 bits, which turns into a 24-bit picture blended over
 * white, whether it is copied, taken over or loaded through CDibCtrl. Other tests give the loader
 * a MacBinary header, files that are no PNG, cut files and headers past the size limit. One test
 * measures, in a forked child, how far a large load raises peak memory. Messages gathers what the
 * loader reports, so each test can say which message, if any, must appear.
 */
#include "core/dib.h"
#include "core/dib_ctrl.h"
#include "core/png/png_load.h"
#include "png_test_files.h"
#include "record_builders.h"
#include "support/picture_builders.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using core::CPngLoad;
using pngtest::PngImage;

namespace {

// Collects every text the loader reports; the reporter captures this, so a Messages must outlive
// each loader built with its reporter.
struct Messages {
    std::vector<std::string> shown;
    CPngLoad::Reporter reporter()
    {
        return [this](std::string_view text) { shown.emplace_back(text); };
    }
};

// Builds rows sample by sample: sample(x, y, channel) for `channels` samples a pixel of
// 8 or 16 bits (16-bit samples are written high byte first).
std::vector<uint8_t> samples(int width, int height, int channels, int bitDepth,
                             const std::function<unsigned(int, int, int)>& sample)
{
    std::vector<uint8_t> rows;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                const unsigned v = sample(x, y, c);
                if (bitDepth == 16)
                    rows.push_back(uint8_t(v >> 8));
                rows.push_back(uint8_t(v));
            }
    return rows;
}

constexpr int kW = 3, kH = 2;

// On the 3 x 2 grid, red runs 10, 50, 90 across, green runs 20, 70 down and blue falls from 200 to
// 139, so every channel fits in a byte and rgb packs them as 0x00RRGGBB.
unsigned red(int x, int) { return 10u + 40u * unsigned(x); }
unsigned green(int, int y) { return 20u + 50u * unsigned(y); }
unsigned blue(int x, int y) { return 200u - 30u * unsigned(x) - unsigned(y); }
uint32_t rgb(int x, int y) { return (red(x, y) << 16) | (green(x, y) << 8) | blue(x, y); }

std::vector<png_color> fourColours()
{
    return {{255, 0, 0}, {0, 128, 0}, {1, 2, 3}, {250, 240, 230}};
}
uint32_t paletteColour(int index)
{
    const png_color c = fourColours()[size_t(index)];
    return (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | c.blue;
}
// Row 0 uses indices 0, 1, 2 and row 1 uses 2, 3, 0, so all four palette entries appear.
int paletteIndex(int x, int y) { return (x + 2 * y) % 4; }

// 0xAARRGGBB over white: 255 x (255 - a) / 255 + c x a / 255 a channel, 0x00RRGGBB.
uint32_t overWhite(uint32_t argb)
{
    // With alpha 128, a channel of 0 becomes 255 - 128 = 127 and a channel of 255 becomes 127 +
    // 255 * 128 / 255 = 255; the alpha byte itself is dropped.
    const uint32_t a = argb >> 24;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (255 - a + ((argb >> shift) & 255) * a / 255) << shift;
    return out;
}

// One encoded image, with the record depth the loader must give and the colour it must find at
// each pixel.
struct ReadCase {
    const char* name;
    PngImage image;
    int bitsPerPixel; // 0: refused
    std::function<uint32_t(int, int)> expected; // 0xAARRGGBB
};

std::vector<ReadCase> readCases()
{
    std::vector<ReadCase> cases;
    auto image = [](int type, int depth) {
        PngImage i;
        i.width = kW;
        i.height = kH;
        i.colourType = type;
        i.bitDepth = depth;
        return i;
    };
    auto rgbSample = [](int x, int y, int c) { return c == 0 ? red(x, y) : c == 1 ? green(x, y) : blue(x, y); };

    PngImage rgb8 = image(PNG_COLOR_TYPE_RGB, 8);
    rgb8.rows = samples(kW, kH, 3, 8, rgbSample);
    cases.push_back({"RGB", rgb8, 24, rgb});

    PngImage rgb16 = image(PNG_COLOR_TYPE_RGB, 16);
    // The low byte 0xAB must be dropped when the depth is stripped to 8, so the expected colours
    // are the plain 8-bit rgb.
    rgb16.rows = samples(kW, kH, 3, 16, [&](int x, int y, int c) { return rgbSample(x, y, c) << 8 | 0xAB; });
    cases.push_back({"16-bit RGB, stripped to 8", rgb16, 24, rgb});

    PngImage rgbKey = rgb8;
    rgbKey.hasTransparentColour = true;
    // The key is the colour of pixel (1, 0); red differs in every column, so only that pixel turns
    // transparent.
    rgbKey.transparentColour.red = png_uint_16(red(1, 0));
    rgbKey.transparentColour.green = png_uint_16(green(1, 0));
    rgbKey.transparentColour.blue = png_uint_16(blue(1, 0));
    cases.push_back({"RGB with tRNS", rgbKey, 32,
                     [](int x, int y) { return rgb(x, y) | (x == 1 && y == 0 ? 0u : 0xFF000000u); }});

    PngImage pal8 = image(PNG_COLOR_TYPE_PALETTE, 8);
    pal8.palette = fourColours();
    pal8.rows = samples(kW, kH, 1, 8, [](int x, int y, int) { return unsigned(paletteIndex(x, y)); });
    cases.push_back({"8-bit palette", pal8, 24, [](int x, int y) { return paletteColour(paletteIndex(x, y)); }});

    PngImage pal2 = image(PNG_COLOR_TYPE_PALETTE, 2);
    pal2.palette = fourColours();
    for (int y = 0; y < kH; ++y) {
        // Two bits an index, first pixel in the top bits: row 0 packs 0, 1, 2 as 0 << 6 | 1 << 4 |
        // 2 << 2 = 24, and the last two bits are padding.
        unsigned byte = 0;
        for (int x = 0; x < kW; ++x)
            byte |= unsigned(paletteIndex(x, y)) << (6 - 2 * x);
        pal2.rows.push_back(uint8_t(byte));
    }
    cases.push_back({"2-bit palette", pal2, 24, [](int x, int y) { return paletteColour(paletteIndex(x, y)); }});

    PngImage palAlpha = pal8;
    palAlpha.paletteAlpha = {0, 128, 255}; // entry 3 has no alpha: opaque
    cases.push_back({"palette with tRNS", palAlpha, 32, [](int x, int y) {
                         const uint32_t alpha[4] = {0, 128, 255, 255};
                         return paletteColour(paletteIndex(x, y)) | (alpha[paletteIndex(x, y)] << 24);
                     }});

    PngImage rgba = image(PNG_COLOR_TYPE_RGB_ALPHA, 8);
    rgba.rows = samples(kW, kH, 4, 8, [&](int x, int y, int c) { return c < 3 ? rgbSample(x, y, c) : 60u + 70u * unsigned(x + y); });
    cases.push_back({"RGBA", rgba, 32, [](int x, int y) { return rgb(x, y) | ((60u + 70u * unsigned(x + y)) << 24); }});

    auto grey = [](int x, int y) { return 30u + 60u * unsigned(x) + unsigned(y); };
    PngImage greyAlpha = image(PNG_COLOR_TYPE_GRAY_ALPHA, 8);
    // Grey runs 30, 90, 150 across, plus y; alpha is 100 on row 0 and 255 on row 1, and the
    // expected value copies grey into blue, green and red.
    greyAlpha.rows = samples(kW, kH, 2, 8, [&](int x, int y, int c) { return c == 0 ? grey(x, y) : y ? 255u : 100u; });
    cases.push_back({"grey with alpha", greyAlpha, 32, [&](int x, int y) {
                         return grey(x, y) * 0x010101u | ((y ? 255u : 100u) << 24);
                     }});

    PngImage interlaced = rgb8;
    interlaced.interlaced = true;
    cases.push_back({"interlaced RGB", interlaced, 24, rgb});

    // Grey without transparency is read as grey (grey_png_test.cpp); a transparent grey
    // makes a record with alpha like any other transparency.
    PngImage greyKey = image(PNG_COLOR_TYPE_GRAY, 8);
    greyKey.rows = samples(kW, kH, 1, 8, [&](int x, int y, int) { return grey(x, y); });
    greyKey.hasTransparentColour = true;
    // The key is grey(0, 0) = 30, a level no other pixel has, so only the top-left pixel gets
    // alpha 0.
    greyKey.transparentColour.gray = png_uint_16(grey(0, 0));
    cases.push_back({"grey with tRNS", greyKey, 32, [&](int x, int y) {
                         return grey(x, y) * 0x010101u | (x == 0 && y == 0 ? 0u : 0xFF000000u);
                     }});
    return cases;
}

TEST(PngOpen, ReadsEveryColourTypeAsBlueGreenRedWithAlphaWhereThereIsSome)
{
    testpic::TempDir dir;
    for (const ReadCase& c : readCases()) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("case.png");
        const auto bytes = pngtest::encode(c.image);
        ASSERT_FALSE(bytes.empty());
        testpic::writeFileBytes(path, bytes);

        Messages messages;
        CPngLoad loader(messages.reporter());
        const int64_t size = loader.PngOpen(path.c_str());
        EXPECT_TRUE(messages.shown.empty()) << messages.shown.front();
        // A case with bitsPerPixel 0 must be refused with -1 and no record.
        if (c.bitsPerPixel == 0) {
            EXPECT_EQ(size, -1);
            EXPECT_FALSE(*loader.GetRecord());
            continue;
        }
        // The size returned is always the 24-bit picture's, whatever the record depth: 3 pixels
        // take 9 bytes, padded to 12, times 2 rows is 24, plus 54 header bytes is 78.
        EXPECT_EQ(size, (3 * kW + 3) / 4 * 4 * kH + 54);
        const core::PngRecord& r = *loader.GetRecord();
        ASSERT_TRUE(r);
        EXPECT_EQ(r.bitsPerPixel(), c.bitsPerPixel);
        EXPECT_EQ(r.alpha(), c.bitsPerPixel == 32 ? 1 : 0);
        // Records pad rows to four bytes: 24 bits give (72 + 31) / 32 * 4 = 12 and 32 bits give
        // (96 + 31) / 32 * 4 = 12, so only 24-bit rows carry padding, in bytes 9 to 11.
        EXPECT_EQ(r.rowBytes(), (c.bitsPerPixel * kW + 31) / 32 * 4);
        EXPECT_EQ(r.significantBits(), (std::array<uint8_t, 5>{8, 8, 8, 8, 8}));
        // A 24-bit record has no alpha byte, so the expected value's top byte is masked off before
        // comparing.
        const uint32_t alphaMask = c.bitsPerPixel == 32 ? 0xFFFFFFFFu : 0x00FFFFFFu;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                EXPECT_EQ(pngtest::pixelOf(r, x, y), c.expected(x, y) & alphaMask) << "at " << x << ", " << y;
        // Image row 0 is the last row of the block, and the row padding stays zero.
        EXPECT_EQ(r.row(0), r.storedRow(kH - 1));
        for (int y = 0; y < kH; ++y)
            for (int b = kW * c.bitsPerPixel / 8; b < r.rowBytes(); ++b)
                EXPECT_EQ(r.row(y)[b], 0) << "padding of row " << y;

        // The 24-bit picture, byte for byte (headers and padding included), whether it is
        // copied out, taken over, or loaded by type; a white background under the alpha.
        const core::Picture expected = testpic::make(kW, kH, 24, {}, [&](int x, int y) {
            return c.bitsPerPixel == 24 ? c.expected(x, y) : overWhite(c.expected(x, y));
        });
        // RecordToPicture copies and leaves the record in place, which lets TakePicture run on the
        // same loader next; TakePicture then hands the record over and empties the loader.
        const core::Picture copied = CPngLoad::RecordToPicture(r, CPngLoad::AlphaMode::Blend, 0xFFFFFF);
        EXPECT_TRUE(std::ranges::equal(copied.bytes(), expected.bytes()));
        const core::Picture taken = loader.TakePicture(CPngLoad::AlphaMode::Blend, 0xFFFFFF);
        EXPECT_TRUE(std::ranges::equal(taken.bytes(), expected.bytes()));
        EXPECT_FALSE(*loader.GetRecord()) << "the record is let go";
        EXPECT_EQ(loader.pictureSize(), 0);
        // A fresh CDibCtrl runs the whole load by file type, over the same white background.
        core::CDibCtrl dib;
        dib.SetPngBackground(0xFFFFFF);
        const core::Picture loaded = dib.LoadPictureFile(path.c_str(), 0);
        EXPECT_TRUE(std::ranges::equal(loaded.bytes(), expected.bytes()));
    }
}

std::vector<uint8_t> rgbFile(int width, int height)
{
    PngImage image;
    image.width = width;
    image.height = height;
    // Noise, so that the compressed stream is about as long as the pixels.
    uint32_t state = 12345;
    // state is captured by reference, so every sample advances the generator and takes the top
    // byte of the new state.
    image.rows = samples(width, height, 3, 8, [&](int, int, int) {
        state = state * 1664525u + 1013904223u;
        return state >> 24;
    });
    return pngtest::encode(image);
}

TEST(PngOpen, SkipsAMacBinaryHeader)
{
    testpic::TempDir dir;
    const auto png = rgbFile(5, 4);
    // A 128-byte header, zero except for bytes 1 to 12, goes in front of the PNG and puts its
    // signature at offset 128.
    std::vector<uint8_t> withHeader(128, 0);
    withHeader[1] = 9;
    const char name[] = "picture.png";
    std::copy(name, name + sizeof name - 1, withHeader.begin() + 2);
    withHeader.insert(withHeader.end(), png.begin(), png.end());
    testpic::writeFileBytes(dir.file("plain.png"), png);
    testpic::writeFileBytes(dir.file("mac.png"), withHeader);

    Messages messages;
    CPngLoad plain(messages.reporter()), mac(messages.reporter());
    ASSERT_GT(plain.PngOpen(dir.file("plain.png").c_str()), 0);
    // The header changes nothing: the size and the record must match the plain file's.
    ASSERT_EQ(mac.PngOpen(dir.file("mac.png").c_str()), plain.pictureSize());
    EXPECT_TRUE(pngtest::sameRecords(*plain.GetRecord(), *mac.GetRecord()));
    EXPECT_TRUE(messages.shown.empty());
}

TEST(PngOpen, RefusesFilesThatAreNoPngWithTheSignatureMessage)
{
    testpic::TempDir dir;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<uint8_t> garbage(300, 0x5A);
    const std::vector<uint8_t> shortFile{0x89, 'P', 'N'};
    auto png = rgbFile(2, 2);
    std::vector<uint8_t> lateSignature(129, 0); // signature at 129, one byte past a MacBinary header
    lateSignature.insert(lateSignature.end(), png.begin(), png.end());
    for (const Case& c : {Case{"garbage", garbage}, Case{"three bytes", shortFile},
                          Case{"signature not at 0 or 128", lateSignature}, Case{"empty", {}}}) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("bad.png");
        testpic::writeFileBytes(path, c.bytes);
        Messages messages;
        CPngLoad loader(messages.reporter());
        EXPECT_EQ(loader.PngOpen(path.c_str()), -1);
        EXPECT_FALSE(*loader.GetRecord());
        EXPECT_EQ(messages.shown, (std::vector<std::string>{"PNG ファイルではありません。- " + path}));
    }
}

TEST(PngOpen, AMissingFileGivesMinusOneAndLeavesTheMessageToTheCaller)
{
    testpic::TempDir dir;
    Messages messages;
    CPngLoad loader(messages.reporter());
    // Neither a missing path nor a null one reports anything; the -1 alone tells the caller.
    EXPECT_EQ(loader.PngOpen(dir.file("none.png").c_str()), -1);
    EXPECT_EQ(loader.PngOpen(nullptr), -1);
    EXPECT_TRUE(messages.shown.empty());
}

bool isLibpngMessageFor(const std::string& text, const std::string& path)
{
    const std::string head = "ERROR(libpng): ", tail = " - " + path + "\n";
    // The text must be longer than head and tail together, so some libpng text lies between them:
    // "ERROR(libpng): x - /p\n" passes for /p, but the head and tail alone do not.
    return text.size() > head.size() + tail.size() && text.compare(0, head.size(), head) == 0
           && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(PngOpen, AFileCutInItsImageDataGivesARecordWithTheMissingRowsZero)
{
    testpic::TempDir dir;
    // Big enough for several image data chunks, so that the first half of the file decodes.
    const auto whole = rgbFile(128, 128);
    const std::string wholePath = dir.file("whole.png"), cutPath = dir.file("cut.png");
    testpic::writeFileBytes(wholePath, whole);
    // The cut keeps the first half of the bytes; row 0 lies well inside it, and row 127 lies past
    // it.
    testpic::writeFileBytes(cutPath, std::vector<uint8_t>(whole.begin(), whole.begin() + long(whole.size() / 2)));

    Messages messages;
    CPngLoad full(messages.reporter()), cut(messages.reporter());
    ASSERT_GT(full.PngOpen(wholePath.c_str()), 0);
    ASSERT_TRUE(messages.shown.empty());
    // A file cut in its image data is still accepted with the full picture size, and libpng's
    // complaint is reported once.
    EXPECT_EQ(cut.PngOpen(cutPath.c_str()), full.pictureSize());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(isLibpngMessageFor(messages.shown[0], cutPath)) << messages.shown[0];

    const core::PngRecord& r = *cut.GetRecord();
    ASSERT_TRUE(r);
    for (int x = 0; x < 128; ++x) {
        EXPECT_EQ(pngtest::pixelOf(r, x, 0), pngtest::pixelOf(*full.GetRecord(), x, 0));
        // Rows that libpng never delivered stay zero in the record.
        EXPECT_EQ(pngtest::pixelOf(r, x, 127), 0u);
    }
    // The accepted record converts like any other.
    EXPECT_TRUE(cut.PngLoadNew(0xFFFFFF));
}

TEST(PngOpen, AFileCutBeforeItsHeaderEndsIsRefused)
{
    testpic::TempDir dir;
    const auto whole = rgbFile(4, 4);
    const std::string path = dir.file("cut.png");
    // Twenty bytes hold the 8-byte signature, the chunk length and type, and only 4 of the 13
    // header bytes.
    testpic::writeFileBytes(path, std::vector<uint8_t>(whole.begin(), whole.begin() + 20));
    Messages messages;
    CPngLoad loader(messages.reporter());
    EXPECT_EQ(loader.PngOpen(path.c_str()), -1);
    EXPECT_FALSE(*loader.GetRecord());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(isLibpngMessageFor(messages.shown[0], path)) << messages.shown[0];
}

// A header that claims a huge image, with a valid checksum, and nothing else.
std::vector<uint8_t> hugeHeader(uint32_t width, uint32_t height)
{
    // The 8-byte signature comes first, then the header chunk: length 13 and type IHDR, then width
    // and height, each high byte first.
    std::vector<uint8_t> f{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {width, height})
        for (int s = 24; s >= 0; s -= 8)
            f.push_back(uint8_t(v >> s));
    f.insert(f.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, not interlaced
    // The checksum covers the type and the 13 data bytes: 17 bytes from offset 12.
    const uint32_t crc = uint32_t(crc32(0, f.data() + 12, 17));
    for (int s = 24; s >= 0; s -= 8)
        f.push_back(uint8_t(crc >> s));
    return f;
}

TEST(PngOpen, RefusesRecordsPastTheSizeLimitBeforeAllocating)
{
    testpic::TempDir dir;
    const std::string path = dir.file("huge.png");
    // A 900000 x 900000 RGBA header must give -1 and no record.
    testpic::writeFileBytes(path, hugeHeader(900000, 900000));
    Messages messages;
    CPngLoad loader(messages.reporter());
    EXPECT_EQ(loader.PngOpen(path.c_str()), -1);
    EXPECT_FALSE(*loader.GetRecord());

    testpic::writeFileBytes(path, rgbFile(64, 64));
    // The same 64 x 64 file is refused under a 1000-byte limit and read under a limit of 64 * 64 *
    // 3 = 12288 bytes.
    loader.setMaxRecordBytes(1000);
    EXPECT_EQ(loader.PngOpen(path.c_str()), -1);
    loader.setMaxRecordBytes(64 * 64 * 3);
    EXPECT_GT(loader.PngOpen(path.c_str()), 0);
}

TEST(PngOpen, AFailedOpenDropsTheRecordHeldBefore)
{
    testpic::TempDir dir;
    testpic::writeFileBytes(dir.file("a.png"), rgbFile(3, 3));
    CPngLoad loader([](std::string_view) {});
    ASSERT_GT(loader.PngOpen(dir.file("a.png").c_str()), 0);
    // The failed open must also release the record read from a.png, so a later PngLoad finds
    // nothing and gives -1.
    EXPECT_EQ(loader.PngOpen(dir.file("missing.png").c_str()), -1);
    EXPECT_FALSE(*loader.GetRecord());
    std::vector<uint8_t> buffer(1000);
    EXPECT_EQ(loader.PngLoad(buffer, 0), -1);
}

// The peak resident size of this process in bytes (VmHWM), or -1.
int64_t peakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6)) * 1024;
    return -1;
}

// Runs the load in a child process whose peak resident size is reset first; how far the
// load raised the peak, in bytes, or -1 when it cannot be measured here.
int64_t peakGrowthOf(const std::function<bool()>& load)
{
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    // The load runs in a forked child, so its peak is measured apart from what this process has
    // already touched; the growth comes back through the pipe.
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        int64_t growth = -1;
        // Writing 5 to clear_refs sets the peak back to the present resident size.
        if (std::ofstream("/proc/self/clear_refs") << "5") {
            const int64_t before = peakResidentBytes();
            const bool loaded = load();
            const int64_t after = peakResidentBytes();
            // -2 marks a load that failed or a status line that was not found; -1 stays when
            // clear_refs cannot be written, and means the peak cannot be reset.
            growth = loaded && before >= 0 && after >= 0 ? after - before : -2;
        }
        (void)!write(channel[1], &growth, sizeof growth);
        // _exit ends the child without running exit handlers or the destructors of statics.
        _exit(0);
    }
    close(channel[1]);
    int64_t growth = -1;
    // A failed fork or a short read from the pipe counts as not measurable, -1.
    if (child < 0 || read(channel[0], &growth, sizeof growth) != sizeof growth)
        growth = -1;
    close(channel[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return growth;
}

TEST(PngOpen, ALoadNeedsLittleMoreMemoryThanThePictureItMakes)
{
    // 2000 x 1500 RGB: a picture of 9 MB. Reading into a record and copying it into a
    // picture needs twice that and more; read straight into the picture, the load needs
    // the picture, a few rows, and (in a sanitizer build) an eighth more of shadow.
    constexpr int kWidth = 2000, kHeight = 1500;
    testpic::TempDir dir;
    const std::string path = dir.file("big.png");
    {
        PngImage image;
        image.width = kWidth;
        image.height = kHeight;
        image.rows = samples(kWidth, kHeight, 3, 8, [](int x, int y, int c) { return unsigned(x * 7 + y * 3 + c * 50) & 255u; });
        testpic::writeFileBytes(path, pngtest::encode(image));
    }
    // Rows of 6000 bytes are already a multiple of four, so the picture is 6000 * 1500 + 54 =
    // 9000054 bytes.
    const double pictureBytes = double((3 * kWidth + 3) / 4 * 4) * kHeight + 54;

    const std::vector<std::pair<const char*, std::function<bool()>>> loads = {
        {"loaded by type", [&] { return bool(core::CDibCtrl().LoadPictureFile(path.c_str(), 0)); }},
        {"opened and taken over", [&] {
             CPngLoad loader;
             // The taken picture must have exactly the 24-bit size, so the load counts only when
             // the whole picture came out.
             return loader.PngOpen(path.c_str()) > 0
                    && loader.TakePicture(CPngLoad::AlphaMode::Drop, 0xFFFFFF).size() == size_t(pictureBytes);
         }},
    };
    for (const auto& [name, load] : loads) {
        SCOPED_TRACE(name);
        const int64_t growth = peakGrowthOf(load);
        // The skip ends the whole test, so neither load is checked where the peak cannot be reset.
        if (growth == -1)
            GTEST_SKIP() << "the peak resident size cannot be reset here";
        ASSERT_NE(growth, -2) << "the picture did not load";
        // The limit is 1.5 * 9000054 bytes, about 13.5 MB, which a copy out of a separate record
        // (some 18 MB) would exceed.
        EXPECT_LT(double(growth), 1.5 * pictureBytes) << "peak grew by " << growth << " bytes";
    }
}

} // namespace
