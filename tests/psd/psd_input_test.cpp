// The buffered input: reads and skips across the buffer's edge and the file's end.
#include "psd/psd_input.h"
#include "psd/psd_status.h"
#include "psd/psd_test_writer.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

using psd::PsdInput;

namespace {

// Owns the temporary directory, the bytes written to it and an input opened on them; members are
// destroyed in reverse order, so the input goes before the directory does.
struct InputFile {
    testpic::TempDir dir;
    psdtest::Bytes bytes;
    PsdInput input;

    explicit InputFile(size_t size)
    {
        for (size_t i = 0; i < size; ++i)
            bytes.push_back(uint8_t(i * 7 + i / 251));
        psdtest::writeFile(dir.file("in.bin"), bytes);
        EXPECT_EQ(input.open(dir.file("in.bin").c_str()), 0);
    }
};

} // namespace

TEST(PsdInput, ReadsAndSkipsAgreeWithTheFile)
{
    InputFile file(20000);
    PsdInput& in = file.input;
    EXPECT_EQ(in.size(), 20000u);
    // mixed steps: small reads, reads across the buffer edge, long reads straight to the
    // destination, skips inside the buffer, by a refill and by a seek
    struct Step {
        bool isSkip;
        size_t n;
    };
    const Step steps[] = {{false, 1}, {false, 4000}, {false, 200}, {true, 10}, {true, 4000}, {false, 5000},
                          {true, 9000}, {false, 3}, {true, 0}, {false, 4096}};
    uint64_t at = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(at);
        // Clamped to what is left. Tracing the steps, reads and skips reach 13211, the skip of
        // 9000 then moves only 6789 bytes to 20000, and the last three steps expect 0.
        const size_t expected = size_t(std::min<uint64_t>(step.n, file.bytes.size() - at));
        if (step.isSkip) {
            // A skip reports 0 even when it stops short at the end; only consumed() shows how far
            // it went.
            EXPECT_EQ(in.skip(int64_t(step.n)), 0);
        } else {
            psdtest::Bytes got(step.n);
            ASSERT_EQ(in.read(got.data(), step.n), expected);
            got.resize(expected);
            EXPECT_EQ(got, psdtest::Bytes(file.bytes.begin() + long(at), file.bytes.begin() + long(at + expected)));
        }
        at += expected;
        EXPECT_EQ(in.consumed(), at);
    }
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(in.u32(), 0u) << "short reads give 0";
}

TEST(PsdInput, NegativeSkipsAndBlockEnds)
{
    InputFile file(10000);
    PsdInput& in = file.input;
    in.skip(100);
    EXPECT_EQ(in.skip(-1), psd::kBadValue);
    EXPECT_EQ(in.consumed(), 100u) << "a negative skip does not move";
    // skipToBlockEnd(start, length) aims at start plus length: 50 + 20 = 70 lies behind 100, so
    // nothing moves, while 50 + 5000 reaches 5050.
    in.skipToBlockEnd(50, 20);
    EXPECT_EQ(in.consumed(), 100u) << "already past the block's end";
    in.skipToBlockEnd(50, 5000);
    EXPECT_EQ(in.consumed(), 5050u);
    EXPECT_EQ(in.u16(), uint16_t(file.bytes[5050] << 8 | file.bytes[5051]));
    // Two to the 33rd does not fit in 32 bits; the move is clamped at the file's 10000 bytes.
    in.skipToBlockEnd(0, uint64_t(1) << 33);
    EXPECT_EQ(in.consumed(), 10000u) << "a skip past the end stops there";
    EXPECT_TRUE(in.backs(0, 5));
    EXPECT_FALSE(in.backs(1, 1));
}

TEST(PsdInput, BigEndianValues)
{
    testpic::TempDir dir;
    psdtest::Bytes bytes;
    psdtest::put16(bytes, 0xFFFE);
    psdtest::put32(bytes, 0x00480000);  // 72.0 in 16.16
    psdtest::put32(bytes, 0xFF800000);  // -0.5 in 8.24
    psdtest::put32(bytes, 0x3FC00000);  // 1.5f
    psdtest::putBytes(bytes, {0x40, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18}); // pi
    psdtest::writeFile(dir.file("v.bin"), bytes);
    PsdInput in;
    ASSERT_EQ(in.open(dir.file("v.bin").c_str()), 0);
    EXPECT_EQ(in.s16(), -2);
    EXPECT_EQ(in.fixed16(), 72.0f);
    EXPECT_EQ(in.fixed8_24(), -0.5f);
    EXPECT_EQ(in.f32(), 1.5f);
    EXPECT_EQ(in.f64(), 3.141592653589793);
}
