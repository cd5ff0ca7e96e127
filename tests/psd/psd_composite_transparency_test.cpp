// The stored composite's transparency: which extra channel holds it, and the rows as the
// document shows over white (a grey laid over white by it, RGB colours never darker than
// the white showing through), through both entry points and in every storage.
#include "psd/psd_layer_writer.h"
#include "psd/psd_test_open.h"

#include <gtest/gtest.h>

using namespace psdtest;

namespace {

constexpr int kWidth = 6, kHeight = 2;

// Colour planes that cover every level, and an alpha plane with clear, partial and
// opaque pixels, at 8 or 16 bits.
std::vector<Plane> planes(int colours, int extra, int depth)
{
    std::vector<Plane> out;
    for (int k = 0; k < colours + extra; ++k) {
        Plane p;
        for (int i = 0; i < kWidth * kHeight; ++i) {
            const int value = k < colours ? (i * 47 + k * 90) % 256 : (k == colours ? (i * 51) % 256 : 200);
            if (depth == 16)
                put16(p, uint32_t(value * 257 + (i % 3)));
            else
                put8(p, uint32_t(value));
        }
        out.push_back(std::move(p));
    }
    return out;
}

// The 8-bit planes the rows come from: 16-bit samples rounded.
std::vector<Plane> eightBit(const std::vector<Plane>& planes, int depth)
{
    if (depth == 8)
        return planes;
    std::vector<Plane> out;
    for (const Plane& p : planes) {
        Plane q;
        for (size_t i = 0; i + 1 < p.size(); i += 2)
            q.push_back(uint8_t(((p[i] << 8 | p[i + 1]) * 255u + 32767) / 65535));
        out.push_back(std::move(q));
    }
    return out;
}

// A large document (version 2): eight-byte section lengths, PackBits rows counted in four.
Bytes largeDocument(uint16_t mode, const std::vector<Plane>& planes, int16_t layerCount)
{
    Document header;
    header.version = 2;
    header.mode = mode;
    header.channels = uint16_t(planes.size());
    header.width = kWidth;
    header.height = kHeight;
    Bytes out = header.bytes();
    out.resize(26 + 4 + 4); // colour mode data and image resources, both empty
    for (uint32_t v : {0u, 10u, 0u, 2u}) // layer section of 10 bytes: a layer information of 2, the count
        put32(out, v);
    put16(out, uint16_t(layerCount));
    put16(out, 1);
    std::vector<Bytes> rows;
    for (const Plane& plane : planes)
        for (int y = 0; y < kHeight; ++y)
            rows.push_back(packBits(plane.data() + size_t(y * kWidth), size_t(kWidth)));
    for (const Bytes& row : rows)
        put32(out, uint32_t(row.size()));
    for (const Bytes& row : rows)
        putBytes(out, row);
    return out;
}

// A layer section of one small layer, its count's sign as given.
Bytes oneLayer(bool negative, int colours)
{
    TestLayer layer;
    layer.right = 2;
    layer.bottom = 1;
    for (int16_t id = -1; id < colours; ++id)
        layer.channels.push_back(layerChannel(id, layer));
    return layerSection(layerInfo({layer}, int16_t(negative ? -1 : 1)));
}

} // namespace

// Grey documents with transparency came out as their stored grey, which readers show
// lighter where the document is partly clear; fully clear parts could show whatever
// colour they stored.
TEST(PsdCompositeTransparency, RowsShowTheDocumentOverWhite)
{
    struct Case {
        const char* what;
        uint16_t mode;
        int colours, extra, depth;
        Bytes resources;
        Bytes layers;
        int transparency; // the channel, or -1 when the rows keep the stored colours
        Compression compression = Compression::PackBits;
    };
    const Case cases[] = {
        {"grey, its transparency named", 1, 1, 1, 8,
         join({alphaNamesResource({"Transparency"}), alphaIdsResource({0})}), {}, 1, Compression::Raw},
        {"grey, a second channel without a name", 1, 1, 1, 8, {}, {}, 1},
        {"grey, 16 bits", 1, 1, 1, 16, alphaIdsResource({0}), {}, 1, Compression::ZipPredicted},
        {"grey, a negative layer count", 1, 1, 1, 8, alphaNamesResource({"Alpha 1"}), oneLayer(true, 1), 1},
        {"grey, a saved selection (identifier not 0)", 1, 1, 1, 8, alphaIdsResource({5}), {}, -1},
        {"grey, layers and a second channel without identifiers", 1, 1, 1, 8, {}, oneLayer(false, 1), -1},
        {"grey, transparency behind a spot channel", 1, 1, 2, 8, alphaIdsResource({9, 0}), {}, 2},
        {"grey, two extra channels and no clue", 1, 1, 2, 8, {}, {}, -1},
        {"RGB, its transparency named", 3, 3, 1, 8, join({alphaNamesResource({"Transparency"}), alphaIdsResource({0})}),
         {}, 3, Compression::Zip},
        {"RGB, an unnamed fourth channel", 3, 3, 1, 8, {}, {}, 3, Compression::Raw},
        {"RGB, a negative layer count", 3, 3, 1, 8, alphaNamesResource({"Alpha 1"}), oneLayer(true, 3), 3},
        {"CMYK keeps its inks", 4, 4, 1, 8, alphaIdsResource({0}), {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Plane> stored = planes(c.colours, c.extra, c.depth);
        Document doc;
        doc.mode = c.mode;
        doc.depth = uint16_t(c.depth);
        doc.channels = uint16_t(stored.size());
        doc.width = kWidth;
        doc.height = kHeight;
        doc.resources = c.resources;
        doc.layerSection = c.layers;
        doc.image = imageData(c.compression, stored, kWidth, kHeight, c.depth);
        const std::vector<Plane> shown = eightBit(stored, c.depth);
        for (const Opener open : {psd_open_composite, psd_open}) {
            const OpenedPsd opened = openBytes(doc.bytes(), open);
            if (open == psd_open && opened.status != PSD_OK)
                continue; // documents the full reader refuses are read for their composite
            ASSERT_EQ(opened.status, PSD_OK);
            const std::vector<Bytes> rows = opened.rows();
            ASSERT_EQ(rows.size(), size_t(kHeight));
            for (int y = 0; y < kHeight; ++y)
                EXPECT_EQ(rows[size_t(y)], expectedRow(opened.context->layout, shown, kWidth, y, c.transparency))
                    << (open == psd_open ? "psd_open" : "psd_open_composite") << ", row " << y;
        }
    }
}

TEST(PsdCompositeTransparency, LargeGreyDocumentsToo)
{
    const std::vector<Plane> stored = planes(1, 1, 8);
    for (const bool negative : {true, false}) {
        SCOPED_TRACE(negative ? "negative layer count" : "positive layer count");
        const OpenedPsd opened = openBytes(largeDocument(1, stored, negative ? -1 : 1), psd_open_composite);
        ASSERT_EQ(opened.status, PSD_OK);
        const std::vector<Bytes> rows = opened.rows();
        ASSERT_EQ(rows.size(), size_t(kHeight));
        for (int y = 0; y < kHeight; ++y)
            EXPECT_EQ(rows[size_t(y)], expectedRow(PSD_ROWS_1CH, stored, kWidth, y, negative ? 1 : -1)) << "row " << y;
    }
}
