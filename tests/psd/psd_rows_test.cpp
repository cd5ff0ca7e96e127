// Row layouts, compressions and the delivery order of rows.
#include "psd/psd_test_open.h"

#include <gtest/gtest.h>

using namespace psdtest;

namespace {

// Each layout case below runs once with each of these four image data compressions.
const Compression kCompressions[] = {Compression::Raw, Compression::PackBits, Compression::Zip,
                                     Compression::ZipPredicted};

// Label for SCOPED_TRACE output; any value past the first three falls to the default, which fits
// ZipPredicted only.
const char* nameOf(Compression c)
{
    switch (c) {
    case Compression::Raw: return "raw";
    case Compression::PackBits: return "PackBits";
    case Compression::Zip: return "zip";
    default: return "zip with prediction";
    }
}

// One grey row of the given width stored as PackBits with the given compressed rows.
Bytes packBitsSection(const std::vector<Bytes>& rows)
{
    // The section is compression code 1, then a 16-bit length for every row, then the packets back
    // to back: rows {0x81,'q'} and {0,'k'} give 00 01 00 02 00 02 81 'q' 00 'k'.
    Bytes out;
    put16(out, 1);
    for (const Bytes& row : rows)
        put16(out, uint32_t(row.size()));
    for (const Bytes& row : rows)
        putBytes(out, row);
    return out;
}

// Single-channel grey (mode 1) with the image section taken verbatim, so tests can pass hand-built
// or damaged bytes; depth and the other header fields keep Document's defaults.
Document greyDocument(int width, int height, Bytes image)
{
    Document doc;
    doc.channels = 1;
    doc.mode = 1;
    doc.width = uint32_t(width);
    doc.height = uint32_t(height);
    doc.image = std::move(image);
    return doc;
}

} // namespace

TEST(PsdRows, EveryLayoutWithEveryCompression)
{
    // A negative layout is the error code the open must return, and the test then expects no
    // context.
    struct Case {
        const char* what;
        uint16_t channels, depth, mode;
        Bytes resources;
        int layout; // or the failing open code
        int transparency = -1; // the channel holding the composite's transparency
    };
    // Names in resource 1006 or 1045 make the extra channel the composite's transparency, so
    // colours are expected blended over white. Ids alone in 1053 and CMYK's fifth channel leave
    // the colours as stored. An unnamed fourth RGB channel gives the four-sample layout but still
    // counts as transparency.
    const Case cases[] = {
        {"bitmap", 1, 1, 0, {}, PSD_ROWS_1BIT},
        {"grey", 1, 8, 1, {}, PSD_ROWS_1CH},
        {"duotone", 1, 8, 8, {}, PSD_ROWS_1CH},
        {"grey with a named alpha", 2, 8, 1, alphaNamesResource({"Alpha 1"}), PSD_ROWS_1CH_ALPHA, 1},
        {"RGB", 3, 8, 3, resolutionResource(72, 72), PSD_ROWS_3CH},
        {"Lab", 3, 8, 9, {}, PSD_ROWS_3CH},
        {"RGB with alpha from 1006", 4, 8, 3, alphaNamesResource({"Alpha 1"}), PSD_ROWS_3CH_ALPHA, 3},
        {"RGB with alpha from 1045", 4, 8, 3, unicodeAlphaNamesResource({u"Alpha 1"}), PSD_ROWS_3CH_ALPHA, 3},
        {"RGB with alpha from 1053", 4, 8, 3, alphaIdsResource({7}), PSD_ROWS_3CH_ALPHA},
        {"RGB with an unnamed fourth channel", 4, 8, 3, {}, PSD_ROWS_4CH, 3},
        {"CMYK", 4, 8, 4, {}, PSD_ROWS_4CH},
        {"multichannel of four", 4, 8, 7, {}, PSD_ROWS_4CH},
        {"CMYK with alpha", 5, 8, 4, alphaNamesResource({"Alpha 1"}), PSD_ROWS_4CH_ALPHA},
        {"RGB with two alpha channels", 5, 8, 3, alphaNamesResource({"A", "B"}), PSD_ERR_IMAGE_DATA},
        {"names and ids agreeing on two", 5, 8, 3,
         join({alphaNamesResource({"A", "B"}), alphaIdsResource({1, 2})}), PSD_ERR_IMAGE_DATA},
        {"grey with an unnamed second channel", 2, 8, 1, {}, PSD_ERR_IMAGE_DATA},
        {"bitmap with an alpha channel", 2, 1, 0, alphaNamesResource({"A"}), PSD_ERR_IMAGE_DATA},
        {"16-bit grey", 1, 16, 1, {}, PSD_ERR_IMAGE_DATA},
        {"six channels", 6, 8, 3, {}, PSD_ERR_IMAGE_DATA},
    };
    // With width 13, a bitmap row takes (13 + 7) / 8 = 2 bytes, and its last byte is only partly
    // used.
    const int width = 13, height = 6;
    for (const Case& c : cases) {
        for (const Compression compression : kCompressions) {
            SCOPED_TRACE(std::string(c.what) + ", " + nameOf(compression));
            std::vector<Plane> planes;
            // The planes come back so expected rows can be rebuilt from the same samples;
            // resources are set afterwards because the image section does not depend on them.
            Document doc = documentWithPlanes(c.channels, width, height, c.depth, c.mode, compression, &planes);
            doc.resources = c.resources;
            const OpenedPsd opened = openBytes(doc.bytes());
            // A failed open leaves no context, so failing cases stop after checking the code.
            if (c.layout < 0) {
                EXPECT_EQ(opened.status, c.layout);
                EXPECT_EQ(opened.context, nullptr);
                continue;
            }
            ASSERT_EQ(opened.status, 0);
            EXPECT_EQ(opened.context->layout, c.layout);
            EXPECT_EQ(opened.context->width, width);
            EXPECT_EQ(opened.context->height, height);
            // rows() returns an empty vector if any row is refused, so the size check also catches
            // a refusal partway through.
            const std::vector<Bytes> rows = opened.rows();
            ASSERT_EQ(rows.size(), size_t(height));
            for (int y = 0; y < height; ++y)
                ASSERT_EQ(rows[size_t(y)], expectedRow(c.layout, planes, width, y, c.transparency)) << "row " << y;
        }
    }
}

TEST(PsdRows, RowsComeInOrderOnce)
{
    std::vector<Plane> planes;
    // A 4 x 3 RGB image in PackBits; each delivered row is 3 * 4 = 12 bytes.
    const OpenedPsd opened = openBytes(documentWithPlanes(3, 4, 3, 8, 3, Compression::PackBits, &planes).bytes());
    ASSERT_EQ(opened.status, 0);
    PsdContext* ctx = opened.context;
    // Filled with 0xCC so that any byte written by a refused call would show.
    Bytes row(12, 0xCC);
    // Row 1 before row 0 and a negative row are both refused; rows must be asked for from 0
    // upward.
    EXPECT_EQ(psd_read_row(ctx, row.data(), 1), PSD_ERR_ROW);
    EXPECT_EQ(psd_read_row(ctx, row.data(), -1), PSD_ERR_ROW);
    EXPECT_EQ(row, Bytes(12, 0xCC)) << "nothing written";
    EXPECT_EQ(psd_read_row(nullptr, row.data(), 0), PSD_ERR_ROW);
    // Each row is delivered exactly once: asking again for the row just read is refused.
    for (int y = 0; y < 3; ++y) {
        ASSERT_EQ(psd_read_row(ctx, row.data(), y), 0);
        EXPECT_EQ(row, expectedRow(PSD_ROWS_3CH, planes, 4, y));
        EXPECT_EQ(psd_read_row(ctx, row.data(), y), PSD_ERR_ROW) << "row " << y << " twice";
    }
    EXPECT_EQ(psd_read_row(ctx, row.data(), 3), PSD_ERR_ROW) << "past the last row";
}

TEST(PsdRows, PackBitsPackets)
{
    // 128 is a no-op; a repeat; a literal.
    const Bytes row0 = {128, 0xFE, 'x', 128, 1, 'a', 'b', 128};
    // Counts are signed. 0xFE is -2, so 'x' repeats 1 + 2 = 3 times; 1 copies the next 2 bytes;
    // 128 consumes nothing. In row 1, 0xFF repeats 'r' twice and 2 copies three bytes, which fills
    // the width of 5.
    const Bytes row1 = {0xFF, 'r', 128, 2, 'c', 'd', 'e'};
    const OpenedPsd opened = openBytes(greyDocument(5, 2, packBitsSection({row0, row1})).bytes());
    ASSERT_EQ(opened.status, 0);
    const std::vector<Bytes> rows = opened.rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (Bytes{'x', 'x', 'x', 'a', 'b'}));
    EXPECT_EQ(rows[1], (Bytes{'r', 'r', 'c', 'd', 'e'}));
}

TEST(PsdRows, DamagedPackBitsRowsArePaddedOrCut)
{
    // Each case is a 4 x 2 grey image that still opens: output past the row width is dropped, and
    // missing output becomes zeros.
    struct Case {
        const char* what;
        Bytes image;
        std::vector<Bytes> rows;
    };
    Bytes tableOverrun; // row lengths that point far past the held bytes
    put16(tableOverrun, 1);
    put16(tableOverrun, 0xFFFF);
    put16(tableOverrun, 0xFFFF);
    // Only the first row reaches these bytes: literal 2 copies 'a','b','c', then 0x81 asks for 128
    // 'z' cut to the one pixel left, giving abcz. The second row's declared start lies past the
    // end, so that row is all zero.
    putBytes(tableOverrun, {2, 'a', 'b', 'c', 0x81, 'z'});
    // 0x81 repeats 128 times and 5 copies six bytes, both cut to 4. 127 wants 128 literal bytes
    // where only 'b','c' remain. {0,1,0} holds the code and just one byte of the four-byte length
    // table.
    const Case cases[] = {
        {"repeat runs over the row", packBitsSection({{0x81, 'q'}, {0, 'k'}}),
         {Bytes(4, 'q'), {'k', 0, 0, 0}}},
        {"literal runs over the row", packBitsSection({{5, '1', '2', '3', '4', '5', '6'}, {0xFD, 'w'}}),
         {{'1', '2', '3', '4'}, Bytes(4, 'w')}},
        {"row produces too little", packBitsSection({{0, 'z'}, {}}), {{'z', 0, 0, 0}, Bytes(4, 0)}},
        {"literal cut by the end of the file", packBitsSection({{0, 'a'}, {127, 'b', 'c'}}),
         {{'a', 0, 0, 0}, {'b', 'c', 0, 0}}},
        {"repeat without its byte at the end", packBitsSection({{0, 'a'}, {0x81}}), {{'a', 0, 0, 0}, Bytes(4, 0)}},
        {"row lengths past the held bytes", tableOverrun, {{'a', 'b', 'c', 'z'}, Bytes(4, 0)}},
        {"row length table cut short", {0, 1, 0}, {Bytes(4, 0), Bytes(4, 0)}},
        {"no data at all", {0, 1}, {Bytes(4, 0), Bytes(4, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OpenedPsd opened = openBytes(greyDocument(4, 2, c.image).bytes());
        ASSERT_EQ(opened.status, 0);
        EXPECT_EQ(opened.rows(), c.rows);
    }
}

TEST(PsdRows, PackBitsScratchRowsStayInsideDamagedData)
{
    // Three channels whose row lengths all point past the end: every row is padding.
    Bytes image;
    put16(image, 1);
    for (int i = 0; i < 3 * 2; ++i)
        put16(image, 0xFFFF);
    // Only red's first row reaches these two bytes: 0x81 repeats 7, cut to 3 samples. Green, blue
    // and all of row 1 pad with zeros, so each pixel of row 0 reads 7, 0, 0.
    putBytes(image, {0x81, 7});
    Document doc = greyDocument(3, 2, image);
    doc.channels = 3;
    doc.mode = 3;
    const OpenedPsd opened = openBytes(doc.bytes());
    ASSERT_EQ(opened.status, 0);
    const std::vector<Bytes> rows = opened.rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (Bytes{7, 0, 0, 7, 0, 0, 7, 0, 0}));
    EXPECT_EQ(rows[1], Bytes(9, 0));
}

TEST(PsdRows, ShortOrBrokenImageData)
{
    // 9 x 5 RGB, 45 bytes per plane.
    const Document whole = documentWithPlanes(3, 9, 5, 8, 3, Compression::Raw);
    Document rawShort = whole;
    // Raw data one byte short of the three planes is refused outright, unlike PackBits below.
    rawShort.image.pop_back();
    EXPECT_EQ(openStatus(rawShort.bytes()), PSD_ERR_IMAGE_DATA);

    Document packShort = documentWithPlanes(3, 9, 5, 8, 3, Compression::PackBits);
    // A halved PackBits section still opens; the lost rows come back as padding, so all 5 rows are
    // delivered.
    packShort.image.resize(packShort.image.size() / 2);
    const OpenedPsd opened = openBytes(packShort.bytes());
    EXPECT_EQ(opened.status, 0) << "PackBits cut short opens";
    EXPECT_EQ(opened.rows().size(), 5u);

    Document zipShort = documentWithPlanes(3, 9, 5, 8, 3, Compression::Zip);
    // Dropping 8 bytes cuts off the end of the stream, including zlib's 4-byte checksum.
    zipShort.image.resize(zipShort.image.size() - 8);
    EXPECT_EQ(openStatus(zipShort.bytes()), PSD_ERR_IMAGE_DATA) << "a truncated zlib stream";

    Document zipGarbage = whole;
    // The compression code is big-endian, so byte 1 is its low byte; setting it to 2 claims a zip
    // stream over raw planes.
    zipGarbage.image[1] = 2;
    EXPECT_EQ(openStatus(zipGarbage.bytes()), PSD_ERR_IMAGE_DATA) << "raw bytes are no zlib stream";

    Document unknown = whole;
    // 4 lies beyond the codes 0 to 3 that the PSD format defines.
    unknown.image[1] = 4;
    EXPECT_EQ(openStatus(unknown.bytes()), PSD_ERR_IMAGE_DATA);
}

TEST(PsdRows, ZipStreamEndingEarlyLeavesZeros)
{
    // The stream holds the first plane only; the other two come out as zeros.
    std::vector<Plane> planes = {testPlane(0, 6, 4)};
    // The header comes from a 3-channel raw document; the image section is then replaced by a zip
    // stream of plane 0 alone (6 x 4 = 24 bytes).
    Document doc = documentWithPlanes(3, 6, 4, 8, 3, Compression::Raw);
    doc.image = imageData(Compression::Zip, planes, 6, 4, 8);
    const OpenedPsd opened = openBytes(doc.bytes());
    ASSERT_EQ(opened.status, 0);
    const std::vector<Bytes> rows = opened.rows();
    ASSERT_EQ(rows.size(), 4u);
    // Green and blue are expected as all-zero planes of the same 24 bytes.
    planes.push_back(Plane(24, 0));
    planes.push_back(Plane(24, 0));
    EXPECT_EQ(rows[3], expectedRow(PSD_ROWS_3CH, planes, 6, 3));
}

TEST(PsdRows, HugeImagesNeedTheBytesToBackThem)
{
    // 30000 x 30000 RGB from a few bytes: raw data is short, and no zip stream this
    // small can fill the block, so nothing of that size is allocated.
    for (const Compression compression : {Compression::Raw, Compression::Zip, Compression::ZipPredicted}) {
        SCOPED_TRACE(nameOf(compression));
        Document doc = documentWithPlanes(3, 4, 4, 8, 3, compression);
        // Only the header dimensions grow; the image section still holds 4 x 4 data against the
        // 30000 * 30000 * 3 = 2.7e9 bytes needed.
        doc.width = doc.height = 30000;
        EXPECT_EQ(openStatus(doc.bytes()), PSD_ERR_IMAGE_DATA);
    }
    // PackBits keeps what the file holds; the missing rows are padding.
    Document doc = documentWithPlanes(1, 4, 4, 8, 1, Compression::PackBits);
    // One grey channel 30000 rows high with rows of 4 bytes, so reading every row takes 120000
    // bytes in all.
    doc.height = 30000;
    const OpenedPsd opened = openBytes(doc.bytes());
    ASSERT_EQ(opened.status, 0);
    EXPECT_EQ(opened.rows().size(), 30000u);
}
