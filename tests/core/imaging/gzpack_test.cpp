#include "core/orvik32.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <zlib.h>

namespace {


std::vector<uint8_t> someBytes(size_t n)
{
    std::vector<uint8_t> v(n);
    uint32_t s = 12345;
    for (size_t i = 0; i < n; ++i) {
        s = s * 1103515245u + 12345u;
        v[i] = uint8_t(i % 7 == 0 ? s >> 24 : i / 100); // partly compressible
    }
    return v;
}

TEST(Gzpack, BlocksRoundTripAndTheLengthIsCounted)
{
    testpic::TempDir dir;
    orvik::CGzpack gz;
    for (const size_t n : {size_t(0), size_t(1), size_t(70000), size_t(300000)}) {
        SCOPED_TRACE(n);
        const std::vector<uint8_t> data = someBytes(n);
        const std::string path = dir.file("block.gz");
        ASSERT_EQ(gz.GzSave("", data.size(), data.data(), path.c_str()), 0);
        ASSERT_EQ(gz.GzInfo(path.c_str()), int64_t(n));
        std::vector<uint8_t> back(n + 8, 0xEE);
        ASSERT_EQ(gz.GzLoad(path.c_str(), back), 0);
        EXPECT_TRUE(std::equal(data.begin(), data.end(), back.begin()));
        EXPECT_EQ(back[n], 0xEE);
    }
}

TEST(Gzpack, FilesAreGzipReadableByZlibWithTheNameInTheHeader)
{
    testpic::TempDir dir;
    orvik::CGzpack gz;
    const std::vector<uint8_t> data = someBytes(5000);
    for (const std::string name : {"catalog.bin", ""}) {
        SCOPED_TRACE("name \"" + name + "\"");
        const std::string path = dir.file("n.gz");
        ASSERT_EQ(gz.GzSave(name.c_str(), data.size(), data.data(), path.c_str()), 0);
        const std::vector<uint8_t> file = testpic::readFileBytes(path);
        ASSERT_GT(file.size(), 18u);
        EXPECT_EQ(file[0], 0x1F);
        EXPECT_EQ(file[1], 0x8B);
        EXPECT_EQ((file[3] & 0x08) != 0, !name.empty()); // FNAME
        if (!name.empty()) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()) + 10), name);
        }

        gzFile in = gzopen(path.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        std::vector<uint8_t> back(data.size() + 1);
        EXPECT_EQ(gzread(in, back.data(), unsigned(back.size())), int(data.size()));
        gzclose(in);
        EXPECT_TRUE(std::equal(data.begin(), data.end(), back.begin()));
    }
}

TEST(Gzpack, DamagedFilesFailInInfoAndLoad)
{
    testpic::TempDir dir;
    orvik::CGzpack gz;
    const std::vector<uint8_t> data = someBytes(20000);
    ASSERT_EQ(gz.GzSave("x", data.size(), data.data(), dir.file("good.gz").c_str()), 0);
    const std::vector<uint8_t> good = testpic::readFileBytes(dir.file("good.gz"));

    struct Case { std::string name; std::vector<uint8_t> bytes; };
    std::vector<Case> cases = {
        {"empty file", {}},
        {"garbage", std::vector<uint8_t>(300, 0x33)},
        {"zlib instead of gzip", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}},
    };
    for (const size_t keep : {size_t(5), size_t(12), good.size() / 2, good.size() - 4, good.size() - 1})
        cases.push_back({"truncated to " + std::to_string(keep), {good.begin(), good.begin() + long(keep)}});
    std::vector<uint8_t> flipped = good;
    flipped[flipped.size() / 2] ^= 0x10;
    cases.push_back({"a flipped bit in the data", flipped});
    std::vector<uint8_t> badCrc = good;
    badCrc[badCrc.size() - 8] ^= 1;
    cases.push_back({"wrong CRC", badCrc});
    std::vector<uint8_t> badLength = good;
    badLength[badLength.size() - 4] ^= 1;
    cases.push_back({"wrong length in the trailer", badLength});
    std::vector<uint8_t> trailing = good;
    trailing.insert(trailing.end(), {1, 2, 3});
    cases.push_back({"bytes after the end", trailing});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("bad.gz");
        testpic::writeFileBytes(path, c.bytes);
        EXPECT_LT(gz.GzInfo(path.c_str()), 0);
        std::vector<uint8_t> buffer(data.size() + 100);
        EXPECT_LT(gz.GzLoad(path.c_str(), buffer), 0);
    }
    EXPECT_LT(gz.GzInfo(dir.file("missing.gz").c_str()), 0);
    EXPECT_LT(gz.GzSave("", 1, nullptr, dir.file("n.gz").c_str()), 0);
    EXPECT_LT(gz.GzSave("", 0, nullptr, "/nonexistent-folder/x.gz"), 0);
}

TEST(Gzpack, LoadNeverWritesPastASpanThatIsTooSmall)
{
    testpic::TempDir dir;
    orvik::CGzpack gz;
    const std::vector<uint8_t> data = someBytes(100000);
    const std::string path = dir.file("big.gz");
    ASSERT_EQ(gz.GzSave("", data.size(), data.data(), path.c_str()), 0);
    for (const size_t room : {size_t(0), size_t(1), size_t(65536), data.size() - 1}) {
        SCOPED_TRACE(room);
        std::vector<uint8_t> buffer(room + 64, 0xEE);
        EXPECT_LT(gz.GzLoad(path.c_str(), std::span<uint8_t>(buffer).first(room)), 0);
        for (size_t i = room; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], 0xEE) << "byte " << i << " past the span was written";
    }
}

} // namespace
