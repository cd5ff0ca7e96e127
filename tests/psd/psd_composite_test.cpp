// The composite-only reading: large documents, 16- and 32-bit samples, extra channels,
// the colour mode's channels, and what it refuses without allocating for it.
#include "psd/psd_layer_writer.h"
#include "psd/psd_test_open.h"


#include <gtest/gtest.h>

#include <cstring>
#include <zlib.h>

using namespace psdtest;

namespace {

OpenedPsd openComposite(const Bytes& bytes) { return openBytes(bytes, psd_open_composite); }

Bytes floatSamples(std::initializer_list<float> values)
{
    Bytes out;
    for (float v : values) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        put32(out, bits);
    }
    return out;
}

// 32-bit rows as stored with prediction: each row's bytes in four runs (first bytes of
// every sample, then second bytes, ...), each byte the difference to the one before.
Bytes floatPredicted(const Bytes& samples, size_t width)
{
    Bytes out;
    for (size_t start = 0; start < samples.size(); start += 4 * width) {
        Bytes row(4 * width);
        for (size_t x = 0; x < width; ++x)
            for (size_t b = 0; b < 4; ++b)
                row[b * width + x] = samples[start + 4 * x + b];
        for (size_t i = row.size() - 1; i > 0; --i)
            row[i] = uint8_t(row[i] - row[i - 1]);
        putBytes(out, row);
    }
    uLongf size = compressBound(uLong(out.size()));
    Bytes zipped(size);
    compress2(zipped.data(), &size, out.data(), uLong(out.size()), 6);
    zipped.resize(size);
    return zipped;
}

} // namespace

TEST(PsdComposite, SamplesBecomeEightBits)
{
    Document grey;
    grey.channels = 1;
    grey.mode = 1;
    grey.width = 3;
    grey.height = 2;
    grey.depth = 32;
    const Bytes samples = floatSamples({0.5f, 2.0f, -1.0f, 0.0f, 1.0f, 0.25f});
    Document predicted = grey;
    put16(predicted.image, 3);
    putBytes(predicted.image, floatPredicted(samples, 3));
    put16(grey.image, 0);
    putBytes(grey.image, samples);
    for (const Document& doc : {grey, predicted}) {
        const OpenedPsd opened = openComposite(doc.bytes());
        ASSERT_EQ(opened.status, PSD_OK);
        EXPECT_EQ(psd_depth(opened.context), 32);
        EXPECT_EQ(opened.rows(), (std::vector<Bytes>{{128, 255, 0}, {0, 255, 64}}));
    }

    Document sixteen = documentWithPlanes(1, 2, 1, 16, 1, Compression::ZipPredicted);
    sixteen.image = imageData(Compression::ZipPredicted, {{0x80, 0x80, 0x00, 0xFF}}, 2, 1, 16);
    const OpenedPsd opened = openComposite(sixteen.bytes());
    ASSERT_EQ(opened.status, PSD_OK);
    EXPECT_EQ(opened.rows(), (std::vector<Bytes>{{128, 1}})) << "rounded, not truncated";
}

TEST(PsdComposite, ColourModeDecidesTheChannels)
{
    struct Case {
        const char* what;
        uint16_t mode, channels;
        int layout;
        int transparency = -1; // the channel holding the composite's transparency
    };
    const Case cases[] = {
        {"RGB with two spot channels", 3, 5, PSD_ROWS_3CH},
        {"CMYK with a spot channel", 4, 5, PSD_ROWS_4CH},
        {"grey with an alpha channel", 1, 2, PSD_ROWS_1CH, 1},
        {"Lab", 9, 3, PSD_ROWS_3CH},
        {"multichannel of two", 7, 2, PSD_ROWS_1CH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Plane> planes;
        Document doc = documentWithPlanes(c.channels, 7, 3, 8, c.mode, Compression::PackBits, &planes);
        doc.layerSection.assign(9, 0xEE); // passed over by its length
        const OpenedPsd opened = openComposite(doc.bytes());
        ASSERT_EQ(opened.status, PSD_OK);
        EXPECT_EQ(opened.context->layout, c.layout);
        EXPECT_EQ(psd_colour_mode(opened.context), c.mode);
        const std::vector<Bytes> rows = opened.rows();
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[2], expectedRow(c.layout, planes, 7, 2, c.transparency));
    }
}

TEST(PsdComposite, RefusesWhatTheFileCannotHold)
{
    struct Case {
        const char* what;
        uint16_t version;
        uint32_t side;
        Bytes image;
        int expected;
    };
    const Case cases[] = {
        {"large document of 300000 x 300000, raw, tiny", 2, 300000, Bytes{0, 0, 1, 2, 3}, PSD_ERR_IMAGE_DATA},
        {"large document of 300000 x 300000, PackBits, tiny", 2, 300000, Bytes(40, 0x01), PSD_ERR_IMAGE_DATA},
        {"30000 x 30000 zip of a few bytes", 1, 30000, Bytes{0, 2, 0x78, 0x9C, 3, 0}, PSD_ERR_IMAGE_DATA},
        {"side above 300000", 2, 300001, Bytes{0, 0}, PSD_ERR_HEADER},
        {"version 3", 3, 4, Bytes{0, 0}, PSD_ERR_HEADER},
        {"unknown compression", 1, 4, Bytes{0, 7}, PSD_ERR_IMAGE_DATA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc;
        doc.version = c.version;
        doc.width = doc.height = c.side;
        Bytes bytes = doc.bytes();
        bytes.resize(26 + 4 + 4);
        put32(bytes, 0);
        if (c.version == 2)
            put32(bytes, 0);
        putBytes(bytes, c.image);
        EXPECT_EQ(openComposite(bytes).status, c.expected);
    }
}
