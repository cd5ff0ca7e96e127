#include "core/dib.h"
#include "core/loading/type_detection.h"
#include "core/orvik32.h"
#include "core/loading/loader_fixture.h"
#include "psd/psd_test_writer.h"
#include "support/child_run.h"
#include "support/file_bytes.h"
#include "support/picture_builders.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>

using core::Picture;
using loadtest::Loader;
using Messages = std::vector<std::string>;

namespace {

Picture colourful(int w, int h)
{
    return testpic::make(w, h, 24, {}, [](int x, int y) { return uint32_t(x * 40 + y * 0x1300 + 0x50000 * (x ^ y)); });
}

TEST(TypeDetection, MarksDecideTheTypeNotTheName)
{
    struct Case { std::vector<uint8_t> bytes; const char* type; };
    const Case cases[] = {
        {{'8', 'B', 'P', 'S'}, "psd"}, {{'B', 'M', 0, 0}, "bmp"}, {{'G', 'I', 'F', '8'}, "gif"},
        {{'I', 'I', 42, 0}, "tif"}, {{'M', 'M', 0, 42}, "tif"}, {{0x89, 'P', 'N', 'G'}, "png"},
        {{0xFF, 0xD8, 0xFF, 0xE0}, "jpg"}, {{'8', 'B', 'P'}, ""}, {{0x89, 'P', 'N'}, ""},
        {{'B'}, ""}, {{}, ""}, {{'R', 'I', 'F', 'F'}, ""},
    };
    testpic::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string path = dir.file("x.bin");
        testpic::writeFileBytes(path, c.bytes);
        std::string type = "unchanged";
        EXPECT_EQ(core::DetectType(path.c_str(), type, {.attempts = 1}), 1);
        EXPECT_EQ(type, c.type);
    }
    std::string type = "unchanged";
    EXPECT_EQ(core::DetectType(dir.file("missing").c_str(), type, {.attempts = 2, .delay = std::chrono::milliseconds(1)}), 0);
    EXPECT_EQ(type, "unchanged");
}

// One small file of every type through the loader table, each type with sides of its own
// and under another type's name. A reader whose sides are read before it is open (one
// call's arguments evaluated in the compiler's order) gives an empty or wrongly sized
// picture here.
TEST(LoadPictureFile, EveryTypeLoadsByItsMarkWhateverTheName)
{
    struct Case {
        const char* type;
        const char* name;
        Picture expected;
        int tolerance; // per channel: JPEG is lossy
        std::function<bool(const std::string& path, const Picture& expected)> write;
    };
    // JPEG keeps flat 8 x 8 blocks almost exactly.
    const Picture blocks = testpic::make(16, 8, 24, {}, [](int x, int) { return x < 8 ? 0xC04020u : 0x2060E0u; });
    const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x808080};
    const Picture indexed = testpic::make(5, 9, 8, palette, [](int x, int y) { return uint32_t((x + 2 * y) % 6); });
    std::vector<psdtest::Plane> planes;
    const psdtest::Document psd = psdtest::documentWithPlanes(3, 11, 3, 8, 3, psdtest::Compression::PackBits, &planes);
    const Picture psdColours = testpic::make(11, 3, 24, {}, [&](int x, int y) {
        const size_t i = size_t(y) * 11 + size_t(x);
        return uint32_t(planes[0][i]) << 16 | uint32_t(planes[1][i]) << 8 | planes[2][i];
    });
    const Case cases[] = {
        {"bmp", "picture.png", colourful(7, 5), 0,
         [](const std::string& path, const Picture& pic) { loadtest::writeRecord(path, pic); return true; }},
        {"jpg", "picture.tif", blocks, 6,
         [](const std::string& path, const Picture& pic) { return orvik::CJpgLoad().JpgSave(path.c_str(), pic) == 0; }},
        {"tif", "picture.jpg", colourful(9, 6), 0,
         [](const std::string& path, const Picture& pic) {
             orvik::CTiffLoad tiff;
             tiff.TifCompressCtrl(1);
             return tiff.TifSave(path.c_str(), pic) == 0;
         }},
        {"gif", "picture.bmp", indexed, 0,
         [](const std::string& path, const Picture& pic) { return orvik::CGifLoad().GifSave(path.c_str(), pic) == 0; }},
        {"png", "picture.gif", colourful(6, 4), 0,
         [](const std::string& path, const Picture& pic) { return core::CPngLoad().PngSave(path.c_str(), pic) == 0; }},
        {"psd", "picture.bmz", psdColours, 0,
         [&psd](const std::string& path, const Picture&) { return psdtest::writeFile(path, psd.bytes()); }},
    };
    testpic::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string path = dir.file(c.name);
        ASSERT_TRUE(c.write(path, c.expected));
        std::string type;
        ASSERT_EQ(core::DetectType(path.c_str(), type, {.attempts = 1}), 1);
        EXPECT_EQ(type, c.type);
        const auto want = core::inspectDib(c.expected);
        Loader loader;
        const Picture pic = loader.ctrl.LoadPictureFile(path.c_str(), 0);
        const auto got = core::inspectDib(pic);
        if (!got) {
            ADD_FAILURE() << "no picture loaded";
            continue;
        }
        EXPECT_EQ(got->width, want->width);
        EXPECT_EQ(got->height, want->height);
        EXPECT_EQ(loader.ctrl.lastWidth(), want->width);
        EXPECT_EQ(loader.ctrl.lastHeight(), want->height);
        EXPECT_EQ(loader.messages, Messages{});
        if (got->width != want->width || got->height != want->height)
            continue;
        const int w = want->width, h = want->height;
        for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, h / 2}, {w - 2, 1}}) {
            const uint32_t a = testpic::colourAt(c.expected, x, y), b = testpic::colourAt(pic, x, y);
            for (const int shift : {0, 8, 16})
                EXPECT_NEAR(int(a >> shift & 0xFF), int(b >> shift & 0xFF), c.tolerance)
                    << "at " << x << "," << y << ": " << std::hex << a << " read as " << b;
        }
    }
}

TEST(LoadPictureFile, UnknownContentIsRefused)
{
    testpic::TempDir dir;
    const std::string path = dir.file("picture.bmz");
    testpic::writeFileBytes(path, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
    Loader loader;
    EXPECT_FALSE(loader.ctrl.LoadPictureFile(path.c_str(), 0));
    EXPECT_EQ(loader.messages, Messages{"扱えないファイルです"});
}

// An open is tried again only while its failure may pass (here the process has used up
// its descriptors, as while many files are open at once); a missing file or a refused
// permission is told at once, each with the system's reason. The wait asks before each
// round whether to go on, so a cancel ends it.
TEST(LoadPictureFile, OnlyABusyFileIsWaitedForAndEveryFailureSaysWhy)
{
    testpic::TempDir dir;
    const std::string present = dir.file("present.bmp"), locked = dir.file("locked.bmp");
    loadtest::writeRecord(present, colourful(3, 3));
    loadtest::writeRecord(locked, colourful(3, 3));
    ::chmod(locked.c_str(), 0);
    const bool permissions = testpic::permissionsCanHold(dir.path().string());
    struct Case {
        const char* what;
        std::string path;
        bool descriptorsUsedUp;
        std::string message;
        int rounds;  // how often the wait was asked whether to go on
    };
    const Case cases[] = {
        {"missing", dir.file("gone.bmp"), false,
         dir.file("gone.bmp") + " ﾌｧｲﾙが見つかりません｡\nNo such file or directory", 0},
        {"not to be read by this user", locked, false, locked + "\nファイルが開けません\nPermission denied", 0},
        {"busy until the wait is given up", present, true, present + "\nファイルが開けません\nToo many open files", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.path == locked && !permissions)
            continue;
        const testpic::ChildResult r = testpic::runInChild({.ordinaryUser = true}, [&](std::string& output) {
            Loader loader;
            std::optional<testpic::UsedUpDescriptors> usedUp;
            if (c.descriptorsUsedUp)
                usedUp.emplace();
            int rounds = 0;
            // The third round gives up, and the descriptors are free again for what follows.
            loader.ctrl.setOpenRetry({.attempts = 100,
                                      .delay = std::chrono::milliseconds(1),
                                      .keepWaiting = [&] {
                                          if (++rounds < 3)
                                              return true;
                                          if (usedUp)
                                              usedUp->release();
                                          return false;
                                      }});
            const bool loaded = bool(loader.ctrl.LoadPictureFile(c.path.c_str(), 0));
            for (const std::string& m : loader.messages)
                output += m + "|";
            output += std::to_string(rounds);
            return loaded;
        });
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.status, 0) << "nothing loaded";
        EXPECT_EQ(r.output, c.message + "|" + std::to_string(c.rounds));
    }
    ::chmod(locked.c_str(), 0644);
}

// A file that opens but holds no sound picture of its type is told as damaged, in the
// type's own words; what cannot be opened at all is told with the system's reason.
TEST(LoadPictureFile, DamagedFilesAreToldApartFromUnreadableOnes)
{
    testpic::TempDir dir;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string message;
    };
    const std::vector<uint8_t> tiffHeaderOnly = {'I', 'I', 42, 0, 0x40, 0, 0, 0};
    const std::vector<uint8_t> gifHeaderOnly = {'G', 'I', 'F', '8', '9', 'a'};
    const std::vector<uint8_t> jpegHeaderOnly = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16};
    const std::vector<uint8_t> bmpHeaderOnly = {'B', 'M', 0, 0};
    const Case cases[] = {
        {"cut.tif", tiffHeaderOnly, "TIFF 読み込み不良"},
        {"cut.gif", gifHeaderOnly, "GIF 読み込み不良"},
        {"cut.jpg", jpegHeaderOnly, "JPG 解凍エラー"},
        {"cut.bmp", bmpHeaderOnly, "BMP ﾌｧｲﾙが不良です"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        testpic::writeFileBytes(path, c.bytes);
        Loader loader;
        EXPECT_FALSE(loader.ctrl.LoadPictureFile(path.c_str(), 0));
        EXPECT_EQ(loader.messages, Messages{c.message});
    }
}

TEST(LoadPictureFile, SizeLimitRefusesOneDotOverAndTakesTheLimitItself)
{
    testpic::TempDir dir;
    const std::string over = dir.file("over.bmp"), exact = dir.file("exact.bmp");
    loadtest::writeRecord(over, testpic::make(9001, 10, 1, {0, 0xFFFFFF}));
    loadtest::writeRecord(exact, testpic::make(9000, 9000, 1, {0, 0xFFFFFF}));

    Loader cutter;
    cutter.ctrl.SetSizeLimit(9000, 9000);
    EXPECT_FALSE(cutter.ctrl.LoadPictureFile(over.c_str(), 0));
    EXPECT_EQ(cutter.messages, Messages{over + "\n9000dot×9000dot 以上の画像は扱えません。"});
    cutter.messages.clear();
    EXPECT_TRUE(cutter.ctrl.LoadPictureFile(exact.c_str(), 0));
    EXPECT_EQ(cutter.messages, Messages{});

    Loader unlimited;
    EXPECT_TRUE(unlimited.ctrl.LoadPictureFile(over.c_str(), 0));
}

TEST(LoadPictureFile, BrowserLoaderHasItsOwnFixedLimit)
{
    testpic::TempDir dir;
    const std::string path = dir.file("wide.bmp");
    loadtest::writeRecord(path, testpic::make(9001, 10, 1, {0, 0xFFFFFF}));
    Loader browser(core::CDibCtrl::Flavour::Browser);
    browser.ctrl.SetSizeLimit(100, 100); // not settable there
    EXPECT_TRUE(browser.ctrl.LoadPictureFile(path.c_str(), 0));

    // A header that claims 200001 columns is refused before anything is read.
    Picture wide = testpic::make(8, 1, 24);
    core::writeLe32(wide.mutableData() + core::dib_field::biWidth, 200001);
    loadtest::writeRecord(path, wide);
    EXPECT_FALSE(browser.ctrl.LoadPictureFile(path.c_str(), 0));
    EXPECT_EQ(browser.messages, Messages{path + "\n200000dot×200000dot 以上の画像は扱えません。"});
}

TEST(LoadPictureFile, FourBitBmpArrivesAsEightBitWithItsSixteenColours)
{
    std::vector<uint32_t> palette(16);
    for (uint32_t i = 0; i < 16; ++i)
        palette[i] = i * 0x0F0A05;
    const Picture four = testpic::make(5, 3, 4, palette, [](int x, int y) { return uint32_t(x + 5 * y) % 16; });
    testpic::TempDir dir;
    loadtest::writeRecord(dir.file("four.bmp"), four);
    Loader loader;
    Picture pic = loader.ctrl.LoadPictureFile(dir.file("four.bmp").c_str(), 0);
    ASSERT_TRUE(pic);
    const auto l = core::inspectDib(pic);
    EXPECT_EQ(l->bitCount, 8);
    EXPECT_EQ(l->clrUsed, 16u);
    EXPECT_TRUE(testpic::sameColours(four, pic));
}

TEST(LoadPictureFile, DamagedBmpFilesAreRefusedNeverReadBeyond)
{
    struct Case { const char* what; size_t offset; uint32_t value; bool wide; const char* message; };
    const Case cases[] = {
        {"rows past the end of the file", core::dib_field::biHeight, 400, false, "BMP ﾌｧｲﾙが不良です"},
        {"pixel offset past the end", core::dib_field::bfOffBits, 5000, false, "BMP ﾌｧｲﾙが不良です"},
        {"32-bit rows past the end", core::dib_field::biBitCount, 32, false, "BMP ﾌｧｲﾙが不良です"},
        {"header of 124 bytes past the end", core::dib_field::biSize, 124, false, "BMP ﾌｧｲﾙが不良です"},
        {"run-length compressed 24 bits", core::dib_field::biCompression, 1, false, "BMP ﾌｧｲﾙが不良です"},
        {"stride product overflowing", core::dib_field::biWidth, 0x7FFFFFFF, false, "BMP ﾌｧｲﾙが不良です"},
        {"height of -2^31", core::dib_field::biHeight, 0x80000000u, false, "BMP ﾌｧｲﾙが不良です"},
        {"lying image size", core::dib_field::biSizeImage, 0x7FFFFFF0, false, "BMP ﾌｧｲﾙが不良です"},
    };
    testpic::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture pic = testpic::make(4, 4, 24);
        if (c.offset == core::dib_field::biBitCount)
            core::writeLe16(pic.mutableData() + c.offset, uint16_t(c.value));
        else
            core::writeLe32(pic.mutableData() + c.offset, c.value);
        const std::string path = dir.file("bad.bmp");
        loadtest::writeRecord(path, pic);
        Loader loader;
        EXPECT_FALSE(loader.ctrl.LoadPictureFile(path.c_str(), 0));
        EXPECT_EQ(loader.messages, Messages{c.message});
    }

    // Headers cut short: a damaged file, and said so.
    Picture pic = testpic::make(4, 4, 24);
    std::vector<uint8_t> cut(pic.data(), pic.data() + 30);
    testpic::writeFileBytes(dir.file("cut.bmp"), cut);
    Loader loader;
    EXPECT_FALSE(loader.ctrl.LoadPictureFile(dir.file("cut.bmp").c_str(), 0));
    EXPECT_EQ(loader.messages, Messages{"BMP ﾌｧｲﾙが不良です"});
}

TEST(LoadPictureFile, CorruptFilesOfEachTypeGiveTheirMessages)
{
    testpic::TempDir dir;
    const Picture original = colourful(40, 30);
    const std::string jpg = dir.file("a.jpg"), tif = dir.file("a.tif"), gif = dir.file("a.gif"), png = dir.file("a.png");
    ASSERT_EQ(orvik::CJpgLoad().JpgSave(jpg.c_str(), original), 0);
    ASSERT_EQ(orvik::CTiffLoad().TifSave(tif.c_str(), original), 0);
    ASSERT_EQ(orvik::CGifLoad().GifSave(gif.c_str(), core::CDibCtrl().Reduce24to8(original)), 0);
    ASSERT_EQ(core::CPngLoad().PngSave(png.c_str(), original), 0);

    // Cut after the mark the file opens but is damaged: the type's own text of a damaged
    // file, never the text of a file that cannot be read. libpng tells what it found itself.
    struct Case { std::string path; size_t keep; const char* message; };
    const Case cases[] = {
        {jpg, 4, "JPG 解凍エラー"},
        {tif, 4, "TIFF 読み込み不良"},
        {gif, 4, "GIF 読み込み不良"},
        {png, 4, "PNG ファイルではありません。- "},
        {jpg, 0, "JPG 解凍エラー"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + c.message);
        std::vector<uint8_t> bytes = testpic::readFileBytes(c.path);
        if (c.keep)
            bytes.resize(c.keep);
        else
            bytes.resize(bytes.size() / 2); // header intact, scan data cut
        const std::string damaged = dir.file("damaged-" + std::filesystem::path(c.path).filename().string());
        testpic::writeFileBytes(damaged, bytes);
        Loader loader;
        EXPECT_FALSE(loader.ctrl.LoadPictureFile(damaged.c_str(), 0));
        ASSERT_EQ(loader.messages.size(), 1u) << "told once";
        EXPECT_EQ(loader.messages.back().rfind(c.message, 0), 0u) << loader.messages.back();
    }
}

TEST(LoadPictureFile, RotationCodesTurnClockwise)
{
    testpic::TempDir dir;
    const Picture original = colourful(3, 2);
    loadtest::writeRecord(dir.file("r.bmp"), original);
    for (int code = 0; code <= 3; ++code) {
        SCOPED_TRACE(code);
        Loader loader;
        Picture pic = loader.ctrl.LoadPictureFile(dir.file("r.bmp").c_str(), code);
        ASSERT_TRUE(pic);
        const auto l = core::inspectDib(pic);
        EXPECT_EQ(l->width, code % 2 ? 2 : 3);
        // The top-left pixel comes from the bottom-left after 90, bottom-right after 180,
        // top-right after 270.
        const int sx[] = {0, 0, 2, 2}, sy[] = {0, 1, 1, 0};
        EXPECT_EQ(testpic::colourAt(pic, 0, 0), testpic::colourAt(original, sx[code], sy[code]));
    }
}

} // namespace
