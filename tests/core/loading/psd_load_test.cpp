// PSD documents through the picture loader: row kinds, conversions, padding, resolution.
#include "core/dib.h"
#include "core/loading/loader_fixture.h"
#include "psd/png_reference.h"
#include "psd/psd_test_writer.h"
#include "support/picture_builders.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cstdio>
#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>

using core::Picture;
using loadtest::Loader;
using Messages = std::vector<std::string>;

namespace {

// Writes the document's bytes into a fresh temporary folder and loads that file through the
// loader's controller. A failed write is only recorded as a test failure, so the load still runs
// and returns whatever the controller makes of the file.
Picture loadDocument(const psdtest::Document& doc, Loader& loader)
{
    testpic::TempDir dir;
    const std::string path = dir.file("doc.psd");
    EXPECT_TRUE(psdtest::writeFile(path, doc.bytes()));
    return loader.ctrl.LoadPictureFile(path.c_str(), 0);
}

TEST(PsdLoad, CmykBecomesColourWithWhitePadding)
{
    // Three pixels, inks stored inverted (255 = none): no ink, full cyan, half black.
    psdtest::Document doc;
    // Mode 4 with four planes in cyan, magenta, yellow, black order. The black plane's 128 is 127
    // units of ink, and the expected grey in the third pixel comes out as 0x80.
    doc.channels = 4;
    doc.mode = 4;
    doc.width = 3;
    doc.height = 1;
    const std::vector<psdtest::Plane> planes = {{255, 0, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 128}};
    doc.image = psdtest::imageData(psdtest::Compression::Raw, planes, 3, 1, 8);
    Loader loader;
    Picture pic = loadDocument(doc, loader);
    ASSERT_TRUE(pic);
    const auto l = core::inspectDib(pic);
    EXPECT_EQ(l->bitCount, 24);
    // 1078 = 14 + 40 + 256 × 4, a file header, an info header and a full 256-entry palette,
    // reserved even though a 24-bit picture uses no palette.
    EXPECT_EQ(l->offBits, 1078u); // palette room always counted
    EXPECT_EQ(testpic::colourAt(pic, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(testpic::colourAt(pic, 1, 0), 0x00FFFFu);
    EXPECT_EQ(testpic::colourAt(pic, 2, 0), 0x808080u);
    // Three pixels take 9 bytes, and a row is padded to the next multiple of 4, which is 12. Bytes
    // 9 to 11 are that padding, and the loader fills them with 255.
    const uint8_t* row = l->row(0);
    EXPECT_EQ(row[9], 255);
    EXPECT_EQ(row[10], 255);
    EXPECT_EQ(row[11], 255);
}

TEST(PsdLoad, RowKindsKeepTheirPixelsAndResolution)
{
    // Each case gives the document's channel count, sample depth and colour mode, and the bit
    // count the loaded picture must have.
    struct Case { const char* what; uint16_t channels, depth, mode; int bits; };
    const Case cases[] = {
        {"bitmap", 1, 1, 0, 1}, {"grey", 1, 8, 1, 8}, {"grey with a saved selection", 2, 8, 1, 8},
        {"rgb", 3, 8, 3, 24}, {"rgb with a saved selection", 4, 8, 3, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<psdtest::Plane> planes;
        // Eleven pixels wide, so no row fills whole bytes at depth 1 or a multiple of 4 bytes at
        // 24 bits. The planes the document was built from come back through the last argument and
        // serve as the expected pixels.
        psdtest::Document doc = psdtest::documentWithPlanes(c.channels, 11, 3, c.depth, c.mode,
                                                            psdtest::Compression::PackBits, &planes);
        doc.resources = psdtest::resolutionResource(72, 72);
        // The names and ids resources mark the extra channel as a named saved selection. The
        // loader must therefore keep the picture opaque instead of using that channel as
        // transparency.
        if (c.channels == 2 || c.channels == 4) // an alpha channel that is not the transparency
            doc.resources = psdtest::join(
                {doc.resources, psdtest::alphaNamesResource({"Alpha 1"}), psdtest::alphaIdsResource({5})});
        Loader loader;
        Picture pic = loadDocument(doc, loader);
        ASSERT_TRUE(pic) << (loader.messages.empty() ? "" : loader.messages[0]);
        const auto l = core::inspectDib(pic);
        EXPECT_EQ(l->bitCount, c.bits);
        EXPECT_EQ(l->xPelsPerMeter, 2834); // 72 / 25.4 x 1000, truncated
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 11; ++x) {
                // Row y of the first plane. At depth 8 a row is 11 bytes, while at depth 1 its
                // pixels are packed eight to a byte.
                const uint8_t* r = planes[0].data() + size_t(y) * psdtest::rowBytes(11, c.depth);
                uint32_t expected;
                if (c.bits == 1)
                    expected = ((r[x / 8] >> (7 - x % 8)) & 1) ? 0 : 0xFFFFFF; // 1 is black in the file
                else if (c.bits == 8)
                    expected = r[x] * 0x010101u;
                else
                    expected = (uint32_t(r[x]) << 16) | (uint32_t(planes[1][size_t(y) * 11 + x]) << 8) |
                               planes[2][size_t(y) * 11 + x];
                ASSERT_EQ(testpic::colourAt(pic, x, y), expected) << "at (" << x << ", " << y << ")";
            }
    }
}

// Real documents as a user meets them: the whole picture loaded and compared with another
// program's reading of the document flattened over white, within 3 % per channel on
// 99.5 % of the pixels.
struct RealDocument {
    std::string file;
    // Whether the loader returned a picture. The remaining checks run only when it did.
    bool loaded = false;
    // True only when the sizes match and enough pixels fall within the tolerance.
    bool agrees = false;
    // The loader's first message, the step that stopped the comparison, or a count of agreeing
    // pixels.
    std::string detail;
};

// Each step that fails returns at once, leaving agrees false and detail naming the step. Later
// fields therefore say nothing once an earlier step has failed.
RealDocument compareWithReference(const std::filesystem::path& psd, const std::filesystem::path& png)
{
    RealDocument result;
    result.file = psd.filename().string();
    Loader loader;
    Picture pic = loader.ctrl.LoadPictureFile(psd.c_str(), 0);
    if (!pic) {
        result.detail = loader.messages.empty() ? "refused" : loader.messages[0];
        return result;
    }
    result.loaded = true;
    psdtest::RgbaImage ref;
    if (!psdtest::readPngAsRgba(png.string(), ref)) {
        result.detail = "reference unreadable";
        return result;
    }
    const auto l = core::inspectDib(pic);
    if (l->width != ref.width || l->height != ref.height) {
        result.detail = "size differs";
        return result;
    }
    // 3 % of 255 is 7.65, kept as 7.
    constexpr int kTolerance = 7; // 3 % of 255
    size_t close = 0;
    for (int y = 0; y < ref.height; ++y)
        for (int x = 0; x < ref.width; ++x) {
            const uint8_t* e = ref.at(x, y);
            const uint32_t got = testpic::colourAt(pic, x, y);
            bool near = true;
            for (int k = 0; k < 3; ++k) {
                // k = 0, 1, 2 shift by 16, 8, 0, which takes red, green and blue from the 0xRRGGBB
                // value.
                const int value = int(got >> (16 - 8 * k) & 0xFF);
                // The reference pixel is composed over white and rounded to the nearest value. For
                // example, red 200 with alpha 128 gives (25600 + 32385 + 127) / 255 = 227.
                const int over = (e[k] * e[3] + 255 * (255 - e[3]) + 127) / 255;
                near = near && std::abs(value - over) <= kTolerance;
            }
            close += near;
        }
    const size_t pixels = size_t(ref.width) * size_t(ref.height);
    // An integer form of close / pixels ≥ 0.995. With 4096 pixels, 4076 must agree, since 4075 ×
    // 1000 < 4096 × 995.
    result.agrees = close * 1000 >= pixels * 995;
    result.detail = std::to_string(close) + " of " + std::to_string(pixels) + " pixels agree";
    return result;
}

// Documents whose reference is not the stored composite, or whose colours are meant to differ.
const std::map<std::string, const char*> kNotComparable = {
    {"oov-psd_nocompat.psd", "no composite stored, and its layers carry vector masks, which the composition does "
                             "not draw"},
    {"adj-levels_cmyk.psd", "CMYK goes through the loading rules' ink formula, the reference through a colour profile"},
    {"oov-grayscale8bit_transparent.psd", "the reference program misreads the transparency channel of 8-bit grey "
                                          "composites (1751 of its 4096 values differ from the file's)"},
};

TEST(PsdLoad, RealDocumentsAgreeWithTheirReferences)
{
    // The fixtures folder is fixed at build time. Without its manifest the whole test is skipped
    // rather than failed.
    const std::filesystem::path folder = std::filesystem::path(TRIMORA_FIXTURES_DIR) / "psd-real";
    if (!std::filesystem::exists(folder / "manifest.tsv"))
        GTEST_SKIP() << "no real PSD files at " << folder;
    std::ifstream manifest(folder / "manifest.tsv");
    std::string line;
    // Skips the header row of column names.
    std::getline(manifest, line); // column names
    int compared = 0, agreeing = 0, refused = 0;
    int rgbOrGrey = 0, rgbOrGreyAgreeing = 0;
    while (std::getline(manifest, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        // An empty manifest line yields no fields, so at(0) throws and the test ends with an
        // error.
        const std::string& file = fields.at(0);
        // The ninth column holds the mode as number and name. A line with fewer columns counts as
        // neither RGB nor grey.
        const bool rgbOrGreyMode = fields.size() > 8 && (fields[8] == "3:RGB" || fields[8] == "1:Grayscale");
        // The reference for "name.psd" is "name.ref.png" beside it. Documents without one are
        // neither compared nor counted.
        const std::filesystem::path png = folder / (std::filesystem::path(file).stem().string() + ".ref.png");
        if (!std::filesystem::exists(png))
            continue;
        SCOPED_TRACE(file);
        const RealDocument doc = compareWithReference(folder / file, png);
        ++compared;
        agreeing += doc.agrees;
        refused += !doc.loaded;
        rgbOrGrey += rgbOrGreyMode;
        rgbOrGreyAgreeing += rgbOrGreyMode && doc.agrees;
        EXPECT_TRUE(doc.loaded) << doc.detail;
        // Listed documents must still load but are expected to disagree, and the reason is printed
        // if one agrees.
        if (const auto reason = kNotComparable.find(file); reason != kNotComparable.end())
            EXPECT_FALSE(doc.agrees) << reason->second; // a document that starts to agree needs a second look
        else
            EXPECT_TRUE(doc.agrees) << doc.detail;
    }
    // The summary is only printed. The expectations above are what decide the test's result.
    std::printf("real documents: %d compared, %d agree, %d refused; RGB and grey: %d compared, %d agree\n", compared,
                agreeing, refused, rgbOrGrey, rgbOrGreyAgreeing);
}

TEST(PsdLoad, UnreadableDocumentSaysSo)
{
    psdtest::Document doc = psdtest::documentWithPlanes(3, 4, 4, 8, 3, psdtest::Compression::Raw);
    // Image data holds only the compression field, and the big-endian value 9 is no compression
    // the reader knows.
    doc.image = {0, 9}; // an unknown compression: no composite to read
    Loader loader;
    EXPECT_FALSE(loadDocument(doc, loader));
    // The refusal must come as this one exact message and nothing more.
    EXPECT_EQ(loader.messages, Messages{"PsdOpen: 読み取れる画像がないファイルです"});
}

namespace {

// Big-endian samples of 16 or 32 bits (floats) as planes of bytes.
psdtest::Plane sixteenBit(std::initializer_list<uint16_t> values)
{
    psdtest::Plane out;
    // Each value becomes two bytes, high byte first.
    for (uint16_t v : values)
        psdtest::put16(out, v);
    return out;
}

psdtest::Plane floats(std::initializer_list<float> values)
{
    psdtest::Plane out;
    for (float v : values) {
        uint32_t bits;
        // Copies the float's bit pattern unchanged, so 0.5f is written as 0x3F000000.
        std::memcpy(&bits, &v, 4);
        psdtest::put32(out, bits);
    }
    return out;
}

// A large document (version 2): 8-byte layer section length, PackBits rows counted in 4 bytes.
psdtest::Bytes largeDocument(const std::vector<psdtest::Plane>& planes, int width, int height)
{
    psdtest::Document header;
    header.version = 2;
    header.channels = uint16_t(planes.size());
    header.width = uint32_t(width);
    header.height = uint32_t(height);
    // The header is reused only for its first 26 bytes and the two empty 4-byte section lengths
    // that follow. The resize drops the 4-byte layer section length written after them.
    psdtest::Bytes out = header.bytes(); // header and three empty 4-byte sections
    out.resize(26 + 4 + 4);
    // The upper half of the 8-byte layer section length that version 2 uses.
    psdtest::put32(out, 0);
    psdtest::put32(out, 6); // layer section of 6 bytes, skipped
    out.insert(out.end(), 6, 0xEE);
    // Compression 1, the PackBits form the rows below are packed in.
    psdtest::put16(out, 1);
    std::vector<psdtest::Bytes> rows;
    // Rows are ordered plane by plane, all rows of the first plane before any of the second,
    // matching the order of the counts written next.
    for (const psdtest::Plane& plane : planes)
        for (int y = 0; y < height; ++y)
            rows.push_back(psdtest::packBits(plane.data() + size_t(y * width), size_t(width)));
    // Every row's packed length is written, 4 bytes each in this version, before any row data.
    for (const psdtest::Bytes& row : rows)
        psdtest::put32(out, uint32_t(row.size()));
    for (const psdtest::Bytes& row : rows)
        psdtest::putBytes(out, row);
    return out;
}

} // namespace

// What the full reader refuses, or delivers in the wrong form, comes out in the colours
// the document shows.
TEST(PsdLoad, ColoursFollowTheColourMode)
{
    struct Case {
        const char* what;
        psdtest::Bytes file;
        std::vector<uint32_t> expected; // 0xRRGGBB, left to right
    };
    // Builds a one-row, uncompressed document with one plane per channel, an optional colour mode
    // section such as a palette, and optional resources.
    auto document = [](uint16_t mode, uint16_t depth, const std::vector<psdtest::Plane>& planes, int width,
                       const psdtest::Bytes& colourModeData = {}, const psdtest::Bytes& resources = {}) {
        psdtest::Document doc;
        doc.mode = mode;
        doc.depth = depth;
        doc.channels = uint16_t(planes.size());
        doc.width = uint32_t(width);
        doc.height = 1;
        doc.colourModeData = colourModeData;
        doc.resources = resources;
        doc.image = psdtest::imageData(psdtest::Compression::Raw, planes, width, 1, depth);
        return doc.bytes();
    };
    // 768 bytes hold 256 reds, then 256 greens, then 256 blues. Entry i's green therefore sits at
    // 256 + i.
    psdtest::Bytes palette(768, 0);
    palette[1] = 200;       // entry 1 red
    palette[256 + 2] = 150; // entry 2 green
    palette[512 + 3] = 100; // entry 3 blue
    // Worked values: indices 1, 2, 3, 0 pick red 200 (0xC8), green 150 (0x96), blue 100 (0x64) and
    // black. 16-bit samples scale by 255 / 65535 and round, so 0x00FF gives 0.99 → 1 and 0x0080
    // gives 0.498 → 0. Floats clamp to 0–1, with 0.5 giving 0x80. The two named spot channels
    // leave the pixel as its first three planes.
    const Case cases[] = {
        {"RGB with an unnamed fourth channel, its transparency",
         document(3, 8, {{10, 250, 10}, {20, 0, 200}, {30, 0, 30}, {0, 255, 100}}, 3), {0xFFFFFF, 0xFA0000, 0x9BC89B}},
        {"indexed", document(2, 8, {{1, 2, 3, 0}}, 4, palette), {0xC80000, 0x009600, 0x000064, 0x000000}},
        {"Lab white, black and neutral grey", document(9, 8, {{255, 0, 128}, {128, 128, 128}, {128, 128, 128}}, 3),
         {0xFFFFFE, 0x020000, 0x797777}},
        {"duotone stays grey", document(8, 8, {{0, 77}}, 2), {0x000000, 0x4D4D4D}},
        {"16-bit RGB rounded", document(3, 16, {sixteenBit({0x8080, 0x00FF}), sixteenBit({0xFFFF, 0x0080}),
                                                  sixteenBit({0, 0x7F7F})}, 2),
         {0x80FF00, 0x01007F}},
        {"32-bit grey clamped", document(1, 32, {floats({0.5f, 2.0f, -1.0f})}, 3), {0x808080, 0xFFFFFF, 0x000000}},
        {"RGB with two spot channels",
         document(3, 8, {{1}, {2}, {3}, {4}, {5}}, 1, {}, psdtest::alphaNamesResource({"Spot 1", "Spot 2"})),
         {0x010203}},
        {"large document", largeDocument({{9, 9, 9, 1}, {8, 8, 8, 2}, {7, 7, 7, 3}}, 4, 1),
         {0x090807, 0x090807, 0x090807, 0x010203}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testpic::TempDir dir;
        const std::string path = dir.file("doc.psd");
        ASSERT_TRUE(psdtest::writeFile(path, c.file));
        Loader loader;
        Picture pic = loader.ctrl.LoadPictureFile(path.c_str(), 0);
        ASSERT_TRUE(pic) << (loader.messages.empty() ? "" : loader.messages[0]);
        for (size_t x = 0; x < c.expected.size(); ++x)
            EXPECT_EQ(testpic::colourAt(pic, int(x), 0), c.expected[x]) << "x " << x;
    }
}

TEST(PsdLoad, LayersTheFullReaderRefusesLeaveTheCompositeReadable)
{
    std::vector<psdtest::Plane> planes;
    psdtest::Document doc = psdtest::documentWithPlanes(3, 5, 2, 8, 3, psdtest::Compression::Zip, &planes);
    // Only the layer section is broken. The composite after it must still be found and read.
    doc.layerSection.assign(40, 0x01); // a layer count of 257 and records that do not parse
    Loader loader;
    Picture pic = loadDocument(doc, loader);
    ASSERT_TRUE(pic);
    // Pixel (4, 1) of a 5-wide picture is sample 1 × 5 + 4 = 9 of each plane.
    EXPECT_EQ(testpic::colourAt(pic, 4, 1), uint32_t(planes[0][9]) << 16 | uint32_t(planes[1][9]) << 8 | planes[2][9]);
}

} // namespace
