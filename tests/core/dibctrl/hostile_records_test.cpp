#include "core/dib_ctrl.h"
#include "ctrl_fixture.h"
#include "support/picture_builders.h"

#include <gtest/gtest.h>

#include <functional>

using core::Picture;
using namespace dibctrl_test;

namespace {

// Every operation that takes a picture, with arguments that would make it produce one
// from a sound record of the matching depth.
struct Operation {
    const char* name;
    std::function<Picture(core::CDibCtrl&, const Picture&)> run;
};

const Operation kOperations[] = {
    {"CropPicture", [](auto& c, auto& p) { return c.CropPicture({1, 1, 5, 4}, p); }},
    {"Conv1to8Grey", [](auto& c, auto& p) { return c.Conv1to8Grey(p); }},
    {"Conv4to8", [](auto& c, auto& p) { return c.Conv4to8(p); }},
    {"Conv1to24", [](auto& c, auto& p) { return c.Conv1to24(p); }},
    {"Conv4to24", [](auto& c, auto& p) { return c.Conv4to24(p); }},
    {"Conv8to24", [](auto& c, auto& p) { return c.Conv8to24(p); }},
    {"Conv16to24", [](auto& c, auto& p) { return c.Conv16to24(p); }},
    {"Reduce24to8", [](auto& c, auto& p) { return c.Reduce24to8(p); }},
    {"Threshold24to1", [](auto& c, auto& p) { return c.Threshold24to1(p, 100); }},
    {"Threshold8to1", [](auto& c, auto& p) { return c.Threshold8to1(p, 100); }},
    {"ScalePicture 0.5", [](auto& c, auto& p) { return c.ScalePicture(p, 0.5); }},
    {"ScalePicture 1", [](auto& c, auto& p) { return c.ScalePicture(p, 1.0); }},
    {"ScalePicture 2", [](auto& c, auto& p) { return c.ScalePicture(p, 2.0); }},
    {"EnlargePicture", [](auto& c, auto& p) { return c.EnlargePicture(p, 1.5); }},
    {"FitPicture", [](auto& c, auto& p) { return c.FitPicture(p, 3, 3); }},
    {"SharpenPicture", [](auto& c, auto& p) { return c.SharpenPicture(p, 40); }},
    {"CGreyEnlarger", [](auto&, auto& p) { return core::CGreyEnlarger().Enlarge(p, 2, 2, 0); }},
};

Picture sound(int bits)
{
    std::vector<uint32_t> palette;
    if (bits == 1)
        palette = {0x000000, 0xFFFFFF};
    else if (bits == 4)
        palette.assign(16, 0x808080);
    else if (bits == 8)
        palette = testpic::greyPalette();
    return testpic::make(9, 6, bits, palette, [](int x, int y) { return uint32_t(x * 31 + y * 17); });
}

Picture truncated(const Picture& pic, size_t bytes) { return Picture::fromBytes(pic.bytes().first(bytes)); }

TEST(HostileRecords, DamagedHeadersGiveNullFromEveryOperationWithoutAMessage)
{
    struct Damage {
        const char* what;
        std::function<Picture(Picture)> apply;
    };
    const Damage damages[] = {
        {"no picture", [](Picture) { return Picture{}; }},
        {"block shorter than the headers", [](Picture p) { return truncated(p, 40); }},
        {"block cut inside the rows", [](Picture p) { return truncated(p, p.size() - 3); }},
        {"wrong mark", [](Picture p) { poke16(p, 0, 0x4D41); return p; }},
        {"info header of 124 bytes", [](Picture p) { poke32(p, 14, 124); return p; }},
        {"compressed", [](Picture p) { poke32(p, 30, 1); return p; }},
        {"offset past the block", [](Picture p) { poke32(p, 10, uint32_t(p.size() + 1)); return p; }},
        {"offset 0xFFFFFFFF", [](Picture p) { poke32(p, 10, 0xFFFFFFFF); return p; }},
        {"offset inside the header", [](Picture p) { poke32(p, 10, 30); return p; }},
        {"rows past the block", [](Picture p) { poke32(p, 22, 7); return p; }},
        {"width past the block", [](Picture p) { poke32(p, 18, 1000); return p; }},
        {"stride product beyond 32 bits", [](Picture p) { poke32(p, 18, 0x7FFFFFFF); poke32(p, 22, 0x7FFFFFFF); return p; }},
        {"stride x height wrapping 32 bits", [](Picture p) { poke32(p, 18, 0x40000000); poke32(p, 22, 16); return p; }},
        {"zero width", [](Picture p) { poke32(p, 18, 0); return p; }},
        {"negative width", [](Picture p) { poke32(p, 18, uint32_t(-9)); return p; }},
        {"top-down height", [](Picture p) { poke32(p, 22, uint32_t(-6)); return p; }},
        {"INT_MIN height", [](Picture p) { poke32(p, 22, 0x80000000); return p; }},
        {"lying biSizeImage, too large", [](Picture p) { poke32(p, 34, uint32_t(p.size())); return p; }},
        {"lying biSizeImage, too small", [](Picture p) { poke32(p, 34, 4); return p; }},
        {"depth 0", [](Picture p) { poke16(p, 28, 0); return p; }},
        {"depth 2", [](Picture p) { poke16(p, 28, 2); return p; }},
        {"depth 33", [](Picture p) { poke16(p, 28, 33); return p; }},
        {"depth 0xFFFF", [](Picture p) { poke16(p, 28, 0xFFFF); return p; }},
    };
    for (int bits : {1, 4, 8, 16, 24}) {
        for (const Damage& d : damages) {
            const Picture damaged = d.apply(sound(bits));
            for (const Operation& op : kOperations) {
                SCOPED_TRACE(testing::Message() << bits << "-bit, " << d.what << ", " << op.name);
                RecordingCtrl r;
                EXPECT_FALSE(op.run(r.ctrl, damaged));
                EXPECT_TRUE(r.messages.empty());
            }
            RecordingCtrl r;
            EXPECT_EQ(r.ctrl.HasColourPalette(damaged), 0) << d.what;
        }
    }
}

TEST(HostileRecords, ShortPalettesAndStrayIndicesStayInsideTheBlock)
{
    // Records that are sound but whose pixels point past their palettes: every operation
    // either gives a sound picture or null, reading nothing beyond the block (the
    // sanitizer build watches that); missing entries read as black.
    for (int bits : {1, 4, 8}) {
        for (uint32_t entries : {0u, 1u, 3u}) {
            std::vector<uint32_t> palette(entries, 0xFFFFFF);
            const Picture pic = testpic::make(9, 6, bits, palette, [](int x, int y) { return uint32_t(x * 31 + y * 17); });
            for (const Operation& op : kOperations) {
                SCOPED_TRACE(testing::Message() << bits << "-bit, " << entries << " entries, " << op.name);
                RecordingCtrl r;
                const Picture out = op.run(r.ctrl, pic);
                if (out) {
                    EXPECT_TRUE(core::inspectDib(out, true));
                }
            }
            core::CDibCtrl ctrl;
            if (bits == 8) {
                const Picture full = ctrl.Conv8to24(pic);
                for (int x = 0; x < 9; ++x)
                    EXPECT_EQ(testpic::pixel(full, x, 0), x * 31 < int(entries) ? 0xFFFFFFu : 0u) << "x " << x;
            }
        }
    }
}

} // namespace
