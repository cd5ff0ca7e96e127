#include "core/dib.h"
#include "core/imaging/codec_loads.h"
#include "core/orvik32.h"
#include "support/file_bytes.h"
#include "support/picture_builders.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using core::Picture;
using codectest::loadTiff;
using testpic::depthOf;

namespace {

uint16_t tagOf(const std::string& path, ttag_t tag)
{
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return 0xFFFF;
    uint16_t value = 0xFFFF;
    TIFFGetFieldDefaulted(tif, tag, &value);
    TIFFClose(tif);
    return value;
}


const std::vector<uint32_t> kSixteen = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                        0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                        0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

struct Sample {
    const char* name;
    Picture picture;
    int readDepth;
};

// Odd sizes so that the bits past the last pixel of a row matter.
std::vector<Sample> samples()
{
    const int w = 37, h = 11;
    const auto checker = [](int x, int y) { return uint32_t((x * 3 + y) % 5 == 0); };
    return {
        {"1-bit black/white", testpic::make(w, h, 1, {0x000000, 0xFFFFFF}, checker), 1},
        {"1-bit white/black", testpic::make(w, h, 1, {0xFFFFFF, 0x000000}, checker), 1},
        {"4-bit palette", testpic::make(w, h, 4, kSixteen, [](int x, int y) { return uint32_t(x + 2 * y) % 16; }), 8},
        {"8-bit colour palette", testpic::make(w, h, 8, {0x102030, 0xFF8000, 0x00FF7F, 0x123456, 0xABCDEF},
                                               [](int x, int y) { return uint32_t(x * y) % 5; }), 8},
        {"8-bit grey", testpic::make(w, h, 8, testpic::greyPalette(), [](int x, int y) { return uint32_t(x * 7 + y * 13) % 256; }), 8},
        {"16-bit", testpic::make(w, h, 16, {}, [](int x, int y) { return uint32_t(x * 977 + y * 331) & 0x7FFF; }), 24},
        {"24-bit", testpic::photoLike(w, h), 24},
    };
}

TEST(TiffCodec, EveryDepthRoundTripsExactlyWithAndWithoutCompression)
{
    testpic::TempDir dir;
    for (const bool compress : {false, true}) {
        for (const Sample& s : samples()) {
            SCOPED_TRACE(std::string(s.name) + (compress ? ", compressed" : ", plain"));
            const std::string path = dir.file("out.tif");
            orvik::CTiffLoad saver;
            saver.TifCompressCtrl(compress ? 1 : 0);
            ASSERT_EQ(saver.TifSave(path.c_str(), s.picture), 0);

            const auto l = core::inspectDib(s.picture);
            const uint16_t expected = !compress ? COMPRESSION_NONE
                                      : l->bitCount == 1 ? COMPRESSION_CCITTFAX4
                                                         : COMPRESSION_LZW;
            EXPECT_EQ(tagOf(path, TIFFTAG_COMPRESSION), expected);

            const Picture back = loadTiff(path);
            ASSERT_TRUE(back);
            EXPECT_EQ(depthOf(back), s.readDepth);
            EXPECT_TRUE(testpic::sameColours(s.picture, back));
        }
    }
}

TEST(TiffCodec, BilevelReadsBackWithBlackAtIndexZero)
{
    testpic::TempDir dir;
    for (const Sample& s : samples()) {
        if (depthOf(s.picture) != 1)
            continue;
        SCOPED_TRACE(s.name);
        orvik::CTiffLoad saver;
        ASSERT_EQ(saver.TifSave(dir.file("b.tif").c_str(), s.picture), 0);
        const Picture back = loadTiff(dir.file("b.tif"));
        ASSERT_TRUE(back);
        EXPECT_EQ(testpic::colourAt(back, 0, 0) == 0 ? 0u : 1u, testpic::pixel(back, 0, 0));
        const auto l = core::inspectDib(back);
        EXPECT_EQ(l->clrUsed, 2u);
    }
}

TEST(TiffCodec, ResolutionIsCarriedInDotsPerInch)
{
    testpic::TempDir dir;
    const std::string path = dir.file("r.tif");
    orvik::CTiffLoad codec;
    ASSERT_EQ(codec.TifSave(path.c_str(), testpic::make(4, 4, 24, {}, {}, 11811)), 0);
    EXPECT_EQ(tagOf(path, TIFFTAG_RESOLUTIONUNIT), RESUNIT_INCH);
    const Picture back = loadTiff(path);
    ASSERT_TRUE(back);
    const auto l = core::inspectDib(back);
    EXPECT_EQ(l->xPelsPerMeter, 11811);
    EXPECT_EQ(l->yPelsPerMeter, 11811);

    ASSERT_EQ(codec.TifSave(path.c_str(), testpic::make(4, 4, 24)), 0);
    const Picture none = loadTiff(path);
    ASSERT_TRUE(none);
    EXPECT_EQ(core::inspectDib(none)->xPelsPerMeter, 0);
}

TEST(TiffCodec, SaveGray8WritesTheLuminanceOfEachEntry)
{
    testpic::TempDir dir;
    const std::vector<uint32_t> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0xFFFFFF};
    const Picture colour = testpic::make(9, 5, 8, palette, [](int x, int y) { return uint32_t(x + y) % 5; });
    for (const bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "plain");
        const std::string path = dir.file("g.tif");
        orvik::CTiffLoad codec;
        codec.TifCompressCtrl(compress ? 1 : 0);
        ASSERT_EQ(codec.TifSaveGray8(path.c_str(), colour), 0);
        EXPECT_EQ(tagOf(path, TIFFTAG_PHOTOMETRIC), PHOTOMETRIC_MINISBLACK);
        EXPECT_EQ(tagOf(path, TIFFTAG_COMPRESSION), compress ? COMPRESSION_LZW : COMPRESSION_NONE);
        const Picture back = loadTiff(path);
        ASSERT_TRUE(back);
        const Picture expected = testpic::make(9, 5, 8, testpic::greyPalette(), [&](int x, int y) {
            const uint32_t c = palette[size_t(x + y) % 5];
            const uint32_t r = c >> 16, g = (c >> 8) & 255, b = c & 255;
            return (r * 299 + g * 587 + b * 114 + 500) / 1000;
        });
        EXPECT_TRUE(testpic::sameColours(expected, back));
    }
    orvik::CTiffLoad codec;
    EXPECT_LT(codec.TifSaveGray8(dir.file("x.tif").c_str(), testpic::make(3, 3, 24)), 0);
}

// Files as other programs write them, made with libtiff directly.
struct PeerTiff {
    const char* name;
    std::function<void(TIFF*)> tags;
    int bits;     // per sample
    int samples;  // in one plane's scanline
    int planes;
    std::function<unsigned(int x, int y, int sample)> value;
    int readDepth;
    std::function<uint32_t(int x, int y)> colour; // the colour to read back
    bool tiled = false;
};

constexpr int kW = 13, kH = 7, kTile = 16;

void basicTags(TIFF* tif, uint16_t bits, uint16_t samples, uint16_t photometric)
{
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(kW));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(kH));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(3));
}

// Sample number `index` of a row in TIFF packing: bits from the top, 16-bit in host order.
void packSample(uint8_t* row, size_t index, int bits, unsigned v)
{
    if (bits == 16) {
        const uint16_t w = uint16_t(v);
        std::memcpy(row + 2 * index, &w, 2);
    } else if (bits == 8) {
        row[index] = uint8_t(v);
    } else {
        const size_t bit = index * size_t(bits);
        row[bit / 8] |= uint8_t(v << (8 - bits - bit % 8));
    }
}

void writePeer(const std::string& path, const PeerTiff& p)
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    p.tags(tif);
    if (p.tiled) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, uint32_t(kTile));
        TIFFSetField(tif, TIFFTAG_TILELENGTH, uint32_t(kTile));
    }
    const size_t rowBytes = p.tiled ? size_t(TIFFTileRowSize(tif)) : size_t(TIFFScanlineSize(tif));
    std::vector<uint8_t> buffer(p.tiled ? size_t(TIFFTileSize(tif)) : rowBytes);
    for (int plane = 0; plane < p.planes; ++plane)
        for (int y = 0; y < kH; ++y) {
            uint8_t* row = p.tiled ? buffer.data() + size_t(y) * rowBytes : buffer.data();
            if (!p.tiled)
                std::fill(buffer.begin(), buffer.end(), 0);
            for (int x = 0; x < kW; ++x)
                for (int s = 0; s < p.samples; ++s)
                    packSample(row, size_t(x * p.samples + s), p.bits, p.value(x, y, p.planes > 1 ? plane : s));
            if (!p.tiled) {
                ASSERT_GE(TIFFWriteScanline(tif, row, uint32_t(y), uint16_t(plane)), 0);
            }
        }
    if (p.tiled) {
        ASSERT_GE(TIFFWriteTile(tif, buffer.data(), 0, 0, 0, 0), 0);
    }
    TIFFClose(tif);
}

uint32_t rgb(unsigned r, unsigned g, unsigned b) { return (r << 16) | (g << 8) | b; }
unsigned level(int x, int y) { return unsigned(x * 19 + y * 37) % 256; }
// Three related levels for red, green and blue.
unsigned channel(int x, int y, int s) { return (level(x, y) + 80u * unsigned(s)) % 256; }
uint32_t channels(int x, int y) { return rgb(channel(x, y, 0), channel(x, y, 1), channel(x, y, 2)); }

void colormapTags(TIFF* t, uint16_t bits, const std::function<uint32_t(unsigned)>& entry, unsigned scale)
{
    basicTags(t, bits, 1, PHOTOMETRIC_PALETTE);
    const size_t n = size_t(1) << bits;
    std::vector<uint16_t> r(n), g(n), b(n);
    for (unsigned i = 0; i < n; ++i) {
        const uint32_t c = entry(i);
        r[i] = uint16_t((c >> 16) * scale);
        g[i] = uint16_t(((c >> 8) & 255) * scale);
        b[i] = uint16_t((c & 255) * scale);
    }
    TIFFSetField(t, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
}

std::vector<PeerTiff> peerFiles()
{
    const auto bit = [](int x, int y, int) { return unsigned((x + y) % 3 == 0); };
    const auto entry = [](unsigned i) { return rgb(i * 0x11 % 256, 255 - i * 0x11 % 256, 0x80); };
    return {
        {"bilevel min-is-white", [](TIFF* t) { basicTags(t, 1, 1, PHOTOMETRIC_MINISWHITE); },
         1, 1, 1, bit, 1, [](int x, int y) { return (x + y) % 3 == 0 ? 0u : 0xFFFFFFu; }},
        {"bilevel min-is-black, Group 4",
         [](TIFF* t) {
             basicTags(t, 1, 1, PHOTOMETRIC_MINISBLACK);
             TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
         },
         1, 1, 1, bit, 1, [](int x, int y) { return (x + y) % 3 == 0 ? 0xFFFFFFu : 0u; }},
        {"8-bit grey min-is-white", [](TIFF* t) { basicTags(t, 8, 1, PHOTOMETRIC_MINISWHITE); },
         8, 1, 1, [](int x, int y, int) { return level(x, y); }, 8,
         [](int x, int y) { return 0x010101u * (255u - level(x, y)); }},
        {"8-bit grey stored bottom row first",
         [](TIFF* t) {
             basicTags(t, 8, 1, PHOTOMETRIC_MINISBLACK);
             TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_BOTLEFT);
         },
         8, 1, 1, [](int x, int y, int) { return level(x, y); }, 8,
         [](int x, int y) { return 0x010101u * level(x, kH - 1 - y); }},
        {"4-bit palette with 16-bit colormap", [=](TIFF* t) { colormapTags(t, 4, entry, 257); },
         4, 1, 1, [](int x, int y, int) { return unsigned(x + y) % 16; }, 8,
         [=](int x, int y) { return entry(unsigned(x + y) % 16); }},
        {"8-bit palette with 8-bit values in the colormap", [=](TIFF* t) { colormapTags(t, 8, entry, 1); },
         8, 1, 1, [](int x, int y, int) { return level(x, y); }, 8,
         [=](int x, int y) { return entry(level(x, y)); }},
        {"RGB in separate planes",
         [](TIFF* t) {
             basicTags(t, 8, 3, PHOTOMETRIC_RGB);
             TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_SEPARATE);
         },
         8, 1, 3, channel, 24, channels},
        {"16-bit RGB", [](TIFF* t) { basicTags(t, 16, 3, PHOTOMETRIC_RGB); },
         16, 3, 1, [](int x, int y, int s) { return channel(x, y, s) * 257; }, 24, channels},
        {"16-bit RGB stored bottom row first",
         [](TIFF* t) {
             basicTags(t, 16, 3, PHOTOMETRIC_RGB);
             TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_BOTLEFT);
         },
         16, 3, 1, [](int x, int y, int s) { return channel(x, y, s) * 257; }, 24,
         [](int x, int y) { return channels(x, kH - 1 - y); }},
        {"CMYK",
         [](TIFF* t) {
             basicTags(t, 8, 4, PHOTOMETRIC_SEPARATED);
             TIFFSetField(t, TIFFTAG_INKSET, INKSET_CMYK);
         },
         8, 4, 1, [](int x, int, int s) { return x % 5 == s ? 255u : 0u; }, 24,
         [](int x, int) {
             static const uint32_t looks[] = {0x00FFFF, 0xFF00FF, 0xFFFF00, 0x000000, 0xFFFFFF};
             return looks[x % 5];
         }},
        {"tiled RGB", [](TIFF* t) { basicTags(t, 8, 3, PHOTOMETRIC_RGB); },
         8, 3, 1, channel, 24, channels, true},
    };
}

TEST(TiffCodec, FilesOfOtherWritersReadInTheirNaturalDepth)
{
    testpic::TempDir dir;
    for (const PeerTiff& p : peerFiles()) {
        SCOPED_TRACE(p.name);
        const std::string path = dir.file("peer.tif");
        writePeer(path, p);
        const Picture back = loadTiff(path);
        ASSERT_TRUE(back);
        EXPECT_EQ(depthOf(back), p.readDepth);
        const Picture expected = testpic::make(kW, kH, 24, {}, p.colour);
        EXPECT_TRUE(testpic::sameColours(expected, back));
    }
}

TEST(TiffCodec, ResolutionInCentimetresBecomesPixelsPerMetre)
{
    testpic::TempDir dir;
    const std::string path = dir.file("cm.tif");
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    basicTags(tif, 8, 1, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 118.11f);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 40.0f);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
    std::vector<uint8_t> line(kW, 7);
    for (int y = 0; y < kH; ++y)
        TIFFWriteScanline(tif, line.data(), uint32_t(y), 0);
    TIFFClose(tif);
    const Picture back = loadTiff(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(core::inspectDib(back)->xPelsPerMeter, 11811);
    EXPECT_EQ(core::inspectDib(back)->yPelsPerMeter, 4000);
}

// A little-endian TIFF with one strip of `stripBytes` zero bytes and the given header.
std::vector<uint8_t> handMadeTiff(uint32_t width, uint32_t height, uint16_t bits, uint16_t samples,
                                  uint16_t photometric, uint32_t stripBytes)
{
    std::vector<uint8_t> f = {'I', 'I', 42, 0, 8, 0, 0, 0};
    struct Entry { uint16_t tag, type; uint32_t count, value; };
    const uint32_t entries = 8, dataOffset = 8 + 2 + entries * 12 + 4;
    const Entry e[] = {{256, 4, 1, width}, {257, 4, 1, height}, {258, 3, 1, bits}, {259, 3, 1, 1},
                       {262, 3, 1, photometric}, {273, 4, 1, dataOffset}, {277, 3, 1, samples},
                       {279, 4, 1, stripBytes}};
    auto put16 = [&](uint16_t v) { f.push_back(uint8_t(v)); f.push_back(uint8_t(v >> 8)); };
    auto put32 = [&](uint32_t v) { put16(uint16_t(v)); put16(uint16_t(v >> 16)); };
    put16(uint16_t(entries));
    for (const Entry& x : e) {
        put16(x.tag);
        put16(x.type);
        put32(x.count);
        put32(x.value);
    }
    put32(0);
    f.resize(f.size() + stripBytes, 0);
    return f;
}

TEST(TiffCodec, DamagedAndHostileFilesFailCleanly)
{
    testpic::TempDir dir;
    orvik::CTiffLoad codec;
    codec.TifCompressCtrl(1);
    ASSERT_EQ(codec.TifSave(dir.file("good.tif").c_str(), testpic::photoLike(40, 30)), 0);
    const std::vector<uint8_t> good = testpic::readFileBytes(dir.file("good.tif"));
    ASSERT_GT(good.size(), 200u);

    struct Case { std::string name; std::vector<uint8_t> bytes; };
    std::vector<Case> cases = {
        {"empty file", {}},
        {"garbage", std::vector<uint8_t>(300, 0x5A)},
        {"header only", {good.begin(), good.begin() + 8}},
        {"huge declared size, 24-bit", handMadeTiff(200000, 200000, 8, 3, PHOTOMETRIC_RGB, 16)},
        {"huge declared size, grey", handMadeTiff(70000, 70000, 8, 1, PHOTOMETRIC_MINISBLACK, 16)},
        {"strip shorter than declared rows", handMadeTiff(64, 64, 8, 1, PHOTOMETRIC_MINISBLACK, 16)},
        {"zero width", handMadeTiff(0, 5, 8, 1, PHOTOMETRIC_MINISBLACK, 16)},
    };
    for (const size_t keep : {good.size() / 2, good.size() - 20, size_t(100)})
        cases.push_back({"truncated to " + std::to_string(keep), {good.begin(), good.begin() + long(keep)}});
    // Damage the compressed pixels but keep the directory.
    std::vector<uint8_t> scrambled = good;
    for (size_t i = 16; i < 120; ++i)
        scrambled[i] = uint8_t(i * 37);
    cases.push_back({"scrambled pixel data", scrambled});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("bad.tif");
        testpic::writeFileBytes(path, c.bytes);
        int result = 0;
        const Picture pic = loadTiff(path, &result);
        EXPECT_LT(result, 0);
        EXPECT_FALSE(pic);
    }
    int result = 0;
    loadTiff(dir.file("missing.tif"), &result);
    EXPECT_LT(result, 0);
}

TEST(TiffCodec, LoadRefusesABufferSmallerThanTheRecord)
{
    testpic::TempDir dir;
    orvik::CTiffLoad codec;
    ASSERT_EQ(codec.TifSave(dir.file("s.tif").c_str(), testpic::photoLike(8, 8)), 0);
    size_t size = 0;
    ASSERT_EQ(codec.TifOpen(dir.file("s.tif").c_str(), &size), 0);
    EXPECT_EQ(codec.width(), 8);
    EXPECT_EQ(codec.height(), 8);
    std::vector<uint8_t> buffer(size + 16, 0xEE);
    EXPECT_LT(codec.TifLoad(std::span<uint8_t>(buffer).first(size - 1)), 0);
    EXPECT_EQ(buffer[size - 1], 0xEE);
    EXPECT_LT(codec.TifLoad(buffer), 0); // the failed load released the file
}

TEST(TiffCodec, SaveFailsForUnwritablePathsAndBadRecords)
{
    orvik::CTiffLoad codec;
    EXPECT_LT(codec.TifSave("/nonexistent-folder/x.tif", testpic::photoLike(4, 4)), 0);
    EXPECT_LT(codec.TifSave("/tmp/never.tif", Picture()), 0);
}

} // namespace
