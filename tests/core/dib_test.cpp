#include "core/dib.h"
#include "core/dibctrl/ctrl_fixture.h"
#include "support/picture_builders.h"

#include <gtest/gtest.h>

#include <functional>

using core::Picture;

namespace {

using dibctrl_test::poke32;

TEST(PictureRecord, NewRecordHasTheHeadersOfANewPicture)
{
    core::NewDib spec{.width = 5, .height = 3, .bitCount = 8, .paletteEntries = 236,
                      .clrUsed = 236, .clrImportant = 0, .xPelsPerMeter = 3937, .yPelsPerMeter = 2000};
    Picture pic = core::createDib(spec);
    ASSERT_TRUE(pic);
    const uint8_t* b = pic.data();
    EXPECT_EQ(core::readLe16(b), 0x4D42);
    EXPECT_EQ(core::readLe32(b + 10), 998u);                 // 54 + 236 x 4
    EXPECT_EQ(core::readLe32(b + 34), 3u * 8u);              // stride 8 for 5 bytes
    EXPECT_EQ(core::readLe32(b + 2), 998u + 24u);
    EXPECT_EQ(pic.size(), 998u + 24u);
    EXPECT_EQ(core::readLe32(b + 14), 40u);
    EXPECT_EQ(core::readLe16(b + 26), 1);
    EXPECT_EQ(core::readLe32(b + 38), 3937u);
    EXPECT_EQ(core::readLe32(b + 42), 2000u);
    EXPECT_EQ(core::readLe32(b + 46), 236u);
    auto l = core::inspectDib(pic);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->paletteEntries, 236u);
}

TEST(PictureRecord, StridesArePaddedToFourBytes)
{
    struct Case { int width, bits; uint64_t stride; };
    for (const Case c : {Case{1, 1, 4}, {33, 1, 8}, {5, 4, 4}, {9, 4, 8}, {5, 8, 8}, {3, 16, 8},
                         {1, 24, 4}, {5, 24, 16}, {7, 32, 28}, {4, 2, 0}, {0, 24, 0}}) {
        SCOPED_TRACE(testing::Message() << c.width << " px at " << c.bits << " bits");
        EXPECT_EQ(core::dibStride(c.width, c.bits), c.stride);
    }
}

TEST(PictureRecord, HostileHeadersAreRefused)
{
    struct Case {
        const char* what;
        std::function<void(Picture&)> damage;
    };
    const Case cases[] = {
        {"wrong mark", [](Picture& p) { p.mutableData()[0] = 'X'; }},
        {"header size 124", [](Picture& p) { poke32(p, 14, 124); }},
        {"compressed", [](Picture& p) { poke32(p, 30, 1); }},
        {"zero width", [](Picture& p) { poke32(p, 18, 0); }},
        {"negative width", [](Picture& p) { poke32(p, 18, uint32_t(-4)); }},
        {"top-down height", [](Picture& p) { poke32(p, 22, uint32_t(-4)); }},
        {"depth 2", [](Picture& p) { core::writeLe16(p.mutableData() + 28, 2); }},
        {"depth 32 where not allowed", [](Picture& p) { core::writeLe16(p.mutableData() + 28, 32); }},
        {"offset past the block", [](Picture& p) { poke32(p, 10, 100000); }},
        {"offset inside the header", [](Picture& p) { poke32(p, 10, 20); }},
        {"rows past the block", [](Picture& p) { poke32(p, 22, 5); }},
        {"stride product near 2^64", [](Picture& p) { poke32(p, 18, 0x7FFFFFFF); poke32(p, 22, 0x7FFFFFFF); }},
        {"lying biSizeImage too large", [](Picture& p) { poke32(p, 34, 1000); }},
        {"lying biSizeImage too small", [](Picture& p) { poke32(p, 34, 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture pic = testpic::make(4, 4, 24);
        ASSERT_TRUE(core::inspectDib(pic));
        c.damage(pic);
        EXPECT_FALSE(core::inspectDib(pic));
    }
    EXPECT_FALSE(core::inspectDib(Picture{}));
    EXPECT_FALSE(core::inspectDib(Picture::fromBytes(std::vector<uint8_t>{'B', 'M', 0, 0})));
}

TEST(PictureRecord, ZeroSizeImageIsAcceptedAndPaletteIsBoundedByTheBlock)
{
    Picture pic = testpic::make(4, 2, 8, testpic::greyPalette());
    poke32(pic, 34, 0);
    auto l = core::inspectDib(pic);
    ASSERT_TRUE(l);
    uint8_t b, g, r;
    l->paletteEntry(255, b, g, r);
    EXPECT_EQ(r, 255);
    l->paletteEntry(256, b, g, r); // past the palette: black, never a read beyond it
    EXPECT_EQ(r + g + b, 0);
}

TEST(PictureRecord, SharedHandlesDetachOnWrite)
{
    Picture a = testpic::make(2, 2, 24);
    Picture b = a;
    EXPECT_TRUE(a.sharesBlockWith(b));
    testpic::setPixel(b, 0, 0, 0xFFFFFF);
    EXPECT_FALSE(a.sharesBlockWith(b));
    EXPECT_EQ(testpic::pixel(a, 0, 0), 0u);
    EXPECT_EQ(testpic::pixel(b, 0, 0), 0xFFFFFFu);
}

} // namespace
