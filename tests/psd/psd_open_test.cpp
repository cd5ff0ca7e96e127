// The open's arguments, the header checks and the order in which sections decide.
#include "psd/psd_test_open.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace psdtest;

extern "C" int psdSumFromC(const char* path, long* sum);

namespace {

Document rgbDocument() { return documentWithPlanes(3, 5, 4, 8, 3, Compression::Raw); }

} // namespace

TEST(PsdOpen, ArgumentFailuresLeaveTheContextAddressAlone)
{
    PsdContext* const sentinel = reinterpret_cast<PsdContext*>(uintptr_t(0x10));
    PsdContext* context = sentinel;
    EXPECT_EQ(psd_open(nullptr, "x.psd"), PSD_ERR_ARGUMENT);
    EXPECT_EQ(psd_open(&context, nullptr), PSD_ERR_FILE);
    EXPECT_EQ(context, sentinel);
    testpic::TempDir dir;
    EXPECT_EQ(psd_open(&context, dir.file("missing.psd").c_str()), PSD_ERR_FILE);
    EXPECT_EQ(context, sentinel);
    EXPECT_EQ(psd_open(&context, dir.path().c_str()), PSD_ERR_FILE) << "a folder is no byte stream";
    EXPECT_EQ(context, sentinel);
}

TEST(PsdOpen, SectionFailureStoresNull)
{
    testpic::TempDir dir;
    Bytes bytes = rgbDocument().bytes();
    bytes[0] = 'X';
    writeFile(dir.file("bad.psd"), bytes);
    PsdContext* context = reinterpret_cast<PsdContext*>(uintptr_t(0x10));
    EXPECT_EQ(psd_open(&context, dir.file("bad.psd").c_str()), PSD_ERR_HEADER);
    EXPECT_EQ(context, nullptr);
    EXPECT_EQ(psd_close(nullptr), 0);
}

TEST(PsdOpen, HeaderChecks)
{
    struct Case {
        const char* what;
        void (*change)(Document&);
        int expected;
    };
    const Case cases[] = {
        {"valid", [](Document&) {}, 0},
        {"signature", [](Document& d) { d.signature = "8BPT"; }, PSD_ERR_HEADER},
        {"version 2 (large document)", [](Document& d) { d.version = 2; }, PSD_ERR_HEADER},
        {"30001 rows", [](Document& d) { d.height = 30001; }, PSD_ERR_HEADER},
        {"30001 columns", [](Document& d) { d.width = 30001; }, PSD_ERR_HEADER},
        {"0 rows", [](Document& d) { d.height = 0; }, PSD_ERR_HEADER},
        {"0 channels", [](Document& d) { d.channels = 0; }, PSD_ERR_HEADER},
        {"57 channels", [](Document& d) { d.channels = 57; }, PSD_ERR_HEADER},
        {"32-bit depth", [](Document& d) { d.depth = 32; }, PSD_ERR_HEADER},
        {"colour mode 5", [](Document& d) { d.mode = 5; }, PSD_ERR_HEADER},
        {"colour mode 6", [](Document& d) { d.mode = 6; }, PSD_ERR_HEADER},
        {"colour mode 10", [](Document& d) { d.mode = 10; }, PSD_ERR_HEADER},
        {"16-bit RGB passes the header, no row layout", [](Document& d) { d.depth = 16; }, PSD_ERR_IMAGE_DATA},
        {"56 channels pass the header, no row layout", [](Document& d) { d.channels = 56; }, PSD_ERR_IMAGE_DATA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = rgbDocument();
        c.change(doc);
        EXPECT_EQ(openStatus(doc.bytes()), c.expected);
    }
}

TEST(PsdOpen, ShortFilesFailInTheirSection)
{
    const Bytes whole = rgbDocument().bytes();
    struct Case {
        size_t keep;
        int expected;
    };
    // 25 bytes: no header; 26: header only, nothing after reads as empty sections and
    // raw data of zero bytes.
    const Case cases[] = {{0, PSD_ERR_HEADER}, {25, PSD_ERR_HEADER}, {26, PSD_ERR_IMAGE_DATA},
                          {whole.size() - 1, PSD_ERR_IMAGE_DATA}};
    for (const Case c : cases) {
        SCOPED_TRACE(c.keep);
        EXPECT_EQ(openStatus(Bytes(whole.begin(), whole.begin() + long(c.keep))), c.expected);
    }
}

TEST(PsdOpen, FirstFailingSectionDecides)
{
    Document doc = rgbDocument();
    doc.resources = resourceBlock(2999, {1, 2});
    doc.image = {0, 9}; // unknown compression

    Document badHeader = doc;
    badHeader.version = 2;
    EXPECT_EQ(openStatus(badHeader.bytes()), PSD_ERR_HEADER);
    EXPECT_EQ(openStatus(doc.bytes()), PSD_ERR_VALUE);

    doc.resources = join({resourceBlock(1005, Bytes(16)), Bytes{'8', 'B', 'I', 'X'}});
    EXPECT_EQ(openStatus(doc.bytes()), PSD_ERR_RESOURCE_SIGNATURE);
    doc.resources.clear();
    EXPECT_EQ(openStatus(doc.bytes()), PSD_ERR_IMAGE_DATA);
}

TEST(PsdOpen, ColourModeDataOfAnyLengthIsSkippedWhole)
{
    for (size_t length : {0u, 1u, 2u, 768u, 769u, 770u}) {
        SCOPED_TRACE(length);
        std::vector<Plane> planes;
        Document doc = documentWithPlanes(1, 6, 3, 8, 2, Compression::Raw, &planes);
        doc.colourModeData.assign(length, 0x5A);
        doc.resources = resolutionResource(96, 96);
        const OpenedPsd opened = openBytes(doc.bytes());
        ASSERT_EQ(opened.status, 0);
        EXPECT_EQ(opened.context->layout, PSD_ROWS_1CH) << "indexed files deliver index bytes";
        EXPECT_FLOAT_EQ(opened.context->hres, 96.0f) << "resources read from the right place";
        const std::vector<Bytes> rows = opened.rows();
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[2], expectedRow(PSD_ROWS_1CH, planes, 6, 2));
    }
}

TEST(PsdOpen, LayerSectionIsPassedOverByItsDeclaredLength)
{
    std::vector<Plane> planes;
    Document doc = documentWithPlanes(3, 7, 5, 8, 3, Compression::PackBits, &planes);
    for (const uint32_t length : {1u, 12u, 5000u}) {
        SCOPED_TRACE(length);
        doc.layerSection.assign(length, 0xEE);
        const OpenedPsd opened = openBytes(doc.bytes());
        ASSERT_EQ(opened.status, 0);
        const std::vector<Bytes> rows = opened.rows();
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows[4], expectedRow(PSD_ROWS_3CH, planes, 7, 4));
    }
    // A length beyond the file leaves no image data to read.
    Bytes cut = rgbDocument().bytes();
    const size_t lengthAt = cut.size() - rgbDocument().image.size() - 4;
    cut[lengthAt] = 0x7F;
    EXPECT_EQ(openStatus(cut), PSD_ERR_IMAGE_DATA);
}

TEST(PsdOpen, CallableFromC)
{
    std::vector<Plane> planes;
    const Document doc = documentWithPlanes(1, 8, 3, 8, 1, Compression::Zip, &planes);
    testpic::TempDir dir;
    writeFile(dir.file("c.psd"), doc.bytes());
    long sum = -1;
    ASSERT_EQ(psdSumFromC(dir.file("c.psd").c_str(), &sum), 0);
    long expected = 0;
    for (uint8_t v : planes[0])
        expected += v;
    EXPECT_EQ(sum, expected) << "a row buffer of 4 x width bytes is zero beyond a grey row";
}
