// Image resources: values that reach callers, the alpha-channel count, and every check.
#include "psd/psd_test_open.h"

#include <gtest/gtest.h>

using namespace psdtest;

namespace {

Bytes be(std::initializer_list<uint32_t> words16)
{
    Bytes out;
    for (uint32_t w : words16)
        put16(out, w);
    return out;
}

// An RGB document with the given resource section.
Document withResources(Bytes resources, uint16_t channels = 3)
{
    Document doc = documentWithPlanes(channels, 3, 2, 8, 3, Compression::Raw);
    doc.resources = std::move(resources);
    return doc;
}

Bytes thumbnail(uint32_t format, uint16_t bitsPerPixel, uint16_t planes)
{
    Bytes data;
    for (uint32_t v : {format, 2u, 2u, 8u, 16u, 16u})
        put32(data, v);
    put16(data, bitsPerPixel);
    put16(data, planes);
    putBytes(data, Bytes(16, 0xAB));
    return resourceBlock(1036, data);
}

Bytes slices(uint32_t version, uint32_t count)
{
    Bytes data;
    put32(data, version);
    for (int i = 0; i < 4; ++i)
        put32(data, 10);
    putUnicode(data, u"group");
    put32(data, count);
    for (uint32_t i = 0; i < count; ++i) {
        for (uint32_t v : {i, 0u, 1u, 99u}) // id, group, origin 1, its layer id
            put32(data, v);
        putUnicode(data, u"slice");
        for (int k = 0; k < 5; ++k)
            put32(data, 0);
        for (int k = 0; k < 4; ++k)
            putUnicode(data, u"");
        put8(data, 0);
        putUnicode(data, u"text");
        put32(data, 0);
        put32(data, 0);
        putBytes(data, {1, 2, 3, 4});
    }
    return resourceBlock(1050, data);
}

Bytes pathRecord(uint16_t selector, const Bytes& rest = {})
{
    Bytes record;
    put16(record, selector);
    putBytes(record, rest);
    record.resize(26, 0);
    return record;
}

Bytes withCount(uint16_t selector, uint16_t count) { return pathRecord(selector, be({count})); }

} // namespace

TEST(PsdResources, ResolutionReachesTheContext)
{
    const OpenedPsd with = openBytes(withResources(resolutionResource(72, 72, 2)).bytes());
    ASSERT_EQ(with.status, 0);
    EXPECT_EQ(with.context->hres, 72.0f) << "whatever display units the resource names";
    EXPECT_EQ(with.context->vres, 72.0f);

    const OpenedPsd odd = openBytes(withResources(resolutionResource(300.5, 150.25)).bytes());
    ASSERT_EQ(odd.status, 0);
    EXPECT_EQ(odd.context->hres, 300.5f);
    EXPECT_EQ(odd.context->vres, 150.25f);

    const OpenedPsd without = openBytes(withResources({}).bytes());
    ASSERT_EQ(without.status, 0);
    EXPECT_EQ(without.context->hres, 0.0f);
    EXPECT_EQ(without.context->vres, 0.0f);
}

TEST(PsdResources, NameAndDataPaddingKeepBlocksAligned)
{
    // Names of even length (0 included) carry a pad byte after them, odd data sizes a pad
    // byte after the data; the resolution behind them is found only if both are honoured.
    for (const std::string name : {"", "a", "ab", "abc"}) {
        for (const size_t size : {1u, 2u, 7u}) {
            SCOPED_TRACE("name \"" + name + "\", size " + std::to_string(size));
            const Bytes resources = join({resourceBlock(4000, Bytes(size, 0x38), name), resolutionResource(200, 100)});
            const OpenedPsd opened = openBytes(withResources(resources).bytes());
            ASSERT_EQ(opened.status, 0);
            EXPECT_EQ(opened.context->hres, 200.0f);
            EXPECT_EQ(opened.context->vres, 100.0f);
        }
    }
}

TEST(PsdResources, FirstAlphaResourceSetsTheCount)
{
    struct Case {
        const char* what;
        Bytes resources;
        uint16_t channels;
        int expected; // layout, or the open's code
    };
    const Case cases[] = {
        {"1006 then 1053 agreeing on two", join({alphaNamesResource({"A", "B"}), alphaIdsResource({1, 2})}), 5, PSD_ERR_IMAGE_DATA},
        {"1006 names one, 1053 lists three", join({alphaNamesResource({"A"}), alphaIdsResource({1, 2, 3})}), 4,
         PSD_ROWS_3CH_ALPHA},
        {"1053 lists one, 1006 names three", join({alphaIdsResource({9}), alphaNamesResource({"A", "B", "C"})}), 4,
         PSD_ROWS_3CH_ALPHA},
        {"1045 names one, then 1006 two", join({unicodeAlphaNamesResource({u"A"}), alphaNamesResource({"A", "B"})}),
         4, PSD_ROWS_3CH_ALPHA},
        {"1006 names more channels than the file has", alphaNamesResource({"A", "B", "C", "D", "E"}), 4, PSD_ERR_IMAGE_DATA},
        {"empty 1053 sets nothing", resourceBlock(1053, {}), 4, PSD_ROWS_4CH},
        {"1045 whose length runs past its block", resourceBlock(1045, be({0xFFFF, 0xFFFF, 'A'})), 4,
         PSD_ROWS_3CH_ALPHA},
        {"1006 whose length byte runs past its block", resourceBlock(1006, {200, 'A'}), 4, PSD_ROWS_3CH_ALPHA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OpenedPsd opened = openBytes(withResources(c.resources, c.channels).bytes());
        if (c.expected < 0) {
            EXPECT_EQ(opened.status, c.expected);
        } else {
            ASSERT_EQ(opened.status, 0);
            EXPECT_EQ(opened.context->layout, c.expected);
        }
    }
}

TEST(PsdResources, EveryCheckAndItsCode)
{
    struct Case {
        const char* what;
        Bytes resources;
        int expected;
    };
    Bytes guides;
    for (uint32_t v : {1u, 576u, 576u, 2u, 100u})
        put32(guides, v);
    putBytes(guides, {1, 0, 0, 0, 200, 0});
    Bytes badGuides = guides;
    badGuides[3] = 2;
    Bytes samplers;
    for (uint32_t v : {1u, 1u, 5u, 6u})
        put32(samplers, v);
    put16(samplers, 0);
    Bytes badSamplers = samplers;
    badSamplers[3] = 3;
    const Bytes printScale = join({be({2}), Bytes(12, 0)});
    const Bytes flagsInfo = join({be({1}), Bytes{1, 0}, Bytes(4, 0), be({2})});
    Bytes urls;
    put32(urls, 1);
    put32(urls, 0);
    put32(urls, 5);
    putUnicode(urls, u"http://x");
    Bytes versionInfo;
    put32(versionInfo, 1);
    put8(versionInfo, 1);
    putUnicode(versionInfo, u"writer");
    putUnicode(versionInfo, u"reader");
    put32(versionInfo, 1);
    const Bytes path = join({withCount(6, 0), withCount(0, 2), pathRecord(2, Bytes(24, 1)), pathRecord(1, Bytes(24, 2)),
                             withCount(3, 1), pathRecord(5), pathRecord(7, Bytes(24, 3)), withCount(8, 1)});

    const Case cases[] = {
        {"display info, opacity 100", resourceBlock(1007, join({Bytes(10, 0), be({100}), Bytes{0, 0}})), 0},
        {"display info, opacity 101", resourceBlock(1007, join({Bytes(10, 0), be({101}), Bytes{0, 0}})), PSD_ERR_VALUE},
        {"display info, opacity top bit", resourceBlock(1007, join({Bytes(10, 0), be({0x8000}), Bytes{0, 0}})), PSD_ERR_VALUE},
        {"caption", resourceBlock(1008, {5, 'h', 'e', 'l', 'l', 'o'}), 0},
        {"border unit 1", resourceBlock(1009, join({Bytes(4, 0), be({1})})), 0},
        {"border unit 5", resourceBlock(1009, join({Bytes(4, 0), be({5})})), 0},
        {"border unit 0", resourceBlock(1009, join({Bytes(4, 0), be({0})})), PSD_ERR_VALUE},
        {"border unit 6", resourceBlock(1009, join({Bytes(4, 0), be({6})})), PSD_ERR_VALUE},
        {"print flags", resourceBlock(1011, Bytes(9, 1)), 0},
        {"target layer", resourceBlock(1024, be({3})), 0},
        {"group ids", resourceBlock(1026, be({1, 2, 3})), 0},
        {"guides", resourceBlock(1032, guides), 0},
        {"guides version 2", resourceBlock(1032, badGuides), PSD_ERR_VALUE},
        {"thumbnail JPEG 24 bits", thumbnail(1, 24, 1), 0},
        {"thumbnail raw 24 bits", thumbnail(0, 24, 1), 0},
        {"thumbnail format 2", thumbnail(2, 24, 1), PSD_ERR_VALUE},
        {"thumbnail 32 bits per pixel", thumbnail(1, 32, 1), PSD_ERR_VALUE},
        {"thumbnail 2 planes", thumbnail(1, 24, 2), PSD_ERR_VALUE},
        {"rights 1", resourceBlock(1034, be({0x0101})), 0},
        {"rights low byte 2", resourceBlock(1034, be({2})), PSD_ERR_VALUE},
        {"samplers", resourceBlock(1038, samplers), 0},
        {"samplers version 3", resourceBlock(1038, badSamplers), PSD_ERR_VALUE},
        {"effects visible 1", resourceBlock(1042, be({1})), 0},
        {"effects visible low byte 2", resourceBlock(1042, be({2})), PSD_ERR_VALUE},
        {"slices version 6", slices(6, 2), 0},
        {"slices version 7", slices(7, 0), PSD_ERR_VALUE},
        {"slices version 8", slices(8, 0), PSD_ERR_VALUE},
        {"URL list", resourceBlock(1054, urls), 0},
        {"version info", resourceBlock(1057, versionInfo), 0},
        {"one EXIF block", resourceBlock(1058, Bytes(30, 'E')), 0},
        {"EXIF 1058 and 1059", join({resourceBlock(1058, Bytes(30, 'E')), resourceBlock(1059, Bytes(3, 'E'))}), PSD_ERR_VALUE},
        {"two XMP blocks", join({resourceBlock(1060, Bytes(9, 'X')), resourceBlock(1060, Bytes(9, 'X'))}), 0},
        {"print scale style 2", resourceBlock(1062, printScale), 0},
        {"print scale style 3", resourceBlock(1062, join({be({3}), Bytes(12, 0)})), PSD_ERR_VALUE},
        {"print scale style -1", resourceBlock(1062, join({be({0xFFFF}), Bytes(12, 0)})), PSD_ERR_VALUE},
        {"pixel aspect ratio", resourceBlock(1064, join({Bytes{0, 0, 0, 2}, Bytes{0x3F, 0xF0}, Bytes(6, 0)})), 0},
        {"path", resourceBlock(2000, path), 0},
        {"path knots before any subpath", resourceBlock(2001, join({pathRecord(1), withCount(0, 0), pathRecord(2)})), 0},
        {"path selector 9", resourceBlock(2998, join({withCount(0, 1), pathRecord(9)})), PSD_ERR_VALUE},
        {"resource 2999", resourceBlock(2999, Bytes(4, 0)), PSD_ERR_VALUE},
        {"empty resource 2999", resourceBlock(2999, {}), PSD_ERR_VALUE},
        {"print flags info", resourceBlock(10000, flagsInfo), 0},
        {"print flags info version 2", resourceBlock(10000, join({be({2}), Bytes{1, 0}, Bytes(6, 0)})), PSD_ERR_VALUE},
        {"print flags info third field 1", resourceBlock(10000, join({be({1}), Bytes{1, 1}, Bytes(6, 0)})), PSD_ERR_VALUE},
        {"unknown id", resourceBlock(7777, Bytes(3, 9)), 0},
        {"signature other than 8BIM", join({resolutionResource(1, 1), Bytes{'M', 'e', 'S', 'a'}, Bytes(8, 0)}), PSD_ERR_RESOURCE_SIGNATURE},
        {"first check decides", join({resourceBlock(1009, Bytes(6, 0)), resourceBlock(1026, Bytes(4, 0)),
                                      Bytes{'x', 'x', 'x', 'x'}}),
         PSD_ERR_VALUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(openStatus(withResources(c.resources).bytes()), c.expected);
    }
}

TEST(PsdResources, CountsTheFileCannotBackAreRefused)
{
    struct Case {
        const char* what;
        Bytes resources;
    };
    Bytes manyGuides;
    for (uint32_t v : {1u, 0u, 0u, 0x40000000u})
        put32(manyGuides, v);
    Bytes manySamplers;
    for (uint32_t v : {1u, 0xFFFFFFFFu})
        put32(manySamplers, v);
    Bytes longUrl;
    for (uint32_t v : {1u, 0u, 0u, 0x7FFFFFFFu})
        put32(longUrl, v);
    Bytes manySlices;
    put32(manySlices, 6);
    putBytes(manySlices, Bytes(16, 0));
    put32(manySlices, 0);
    put32(manySlices, 0x10000000);
    Bytes longWriter;
    put32(longWriter, 1);
    put8(longWriter, 1);
    put32(longWriter, 0xFFFFFFFF);
    const Case cases[] = {
        {"guide count", resourceBlock(1032, manyGuides)},
        {"sampler count", resourceBlock(1038, manySamplers)},
        {"URL length", resourceBlock(1054, longUrl)},
        {"slice count", resourceBlock(1050, manySlices)},
        {"version info writer name", resourceBlock(1057, longWriter)},
        {"path knot count", resourceBlock(2000, join({withCount(0, 0xFFFF)}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(openStatus(withResources(c.resources).bytes()), PSD_ERR_MEMORY);
    }
}

TEST(PsdResources, BlockSizesNearTwoToTheThirtyTwo)
{
    // A data size of 0xFFFFFFFF rounds up past 32 bits; nothing may wrap. Kept blocks of
    // that size cannot be backed; skipped ones end the section at the end of the file.
    for (const uint16_t id : {1058, 1060, 1036, 1026, 1006, 1045, 1053, 2000}) {
        SCOPED_TRACE(id);
        Bytes block;
        putText(block, "8BIM");
        put16(block, id);
        put16(block, 0); // empty name and its pad byte
        put32(block, 0xFFFFFFFF);
        // the thumbnail's header is read before its size matters: bits per pixel 0
        EXPECT_EQ(openStatus(withResources(join({block, Bytes(64, 0)})).bytes()), id == 1036 ? PSD_ERR_VALUE : PSD_ERR_MEMORY);
    }
    Bytes skipped;
    putText(skipped, "8BIM");
    put16(skipped, 4000);
    put16(skipped, 0);
    put32(skipped, 0xFFFFFFFF);
    EXPECT_EQ(openStatus(withResources(join({skipped, Bytes(64, 0)})).bytes()), PSD_ERR_IMAGE_DATA)
        << "the skip ends at the end of the file, where no image data is left";

    Document hugeSection = withResources({});
    Bytes bytes = hugeSection.bytes();
    // the resource section length (after the header and the empty colour mode data)
    for (int i = 0; i < 4; ++i)
        bytes[30 + size_t(i)] = 0x7F;
    EXPECT_EQ(openStatus(bytes), PSD_ERR_RESOURCE_SIGNATURE) << "blocks are looked for until the section is used up";
}
