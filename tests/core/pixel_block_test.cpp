// Pixel blocks: zero-filled at every size, and a large one marked for huge pages where
// the system hands them out on request.
#include "core/pixel_block.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

struct FreeBlock {
    void operator()(uint8_t* block) const { std::free(block); }
};
using Block = std::unique_ptr<uint8_t, FreeBlock>;

constexpr size_t kMiB = size_t(1) << 20;

// "always [madvise] never": the bracket names the system's setting.
std::string hugePageSetting()
{
    std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    std::getline(file, text);
    const size_t open = text.find('['), close = text.find(']');
    return open == std::string::npos || close < open ? "" : text.substr(open + 1, close - open - 1);
}

// The smaps "THPeligible" line of the mapping that holds the address; -1 if not found.
int hugePageEligible(const void* address)
{
    std::ifstream smaps("/proc/self/smaps");
    const auto target = reinterpret_cast<uintptr_t>(address);
    bool inMapping = false;
    for (std::string line; std::getline(smaps, line);) {
        uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-') {
            inMapping = from <= target && target < to;
            continue;
        }
        if (inMapping && line.rfind("THPeligible:", 0) == 0)
            return std::stoi(line.substr(12));
    }
    return -1;
}

TEST(PixelBlock, IsZeroFilledAtEverySize)
{
    for (size_t bytes : {size_t(1), size_t(4095), 3 * kMiB + 5, 37 * kMiB + 1}) {
        SCOPED_TRACE(bytes);
        Block block(core::allocateZeroedPixels(bytes));
        ASSERT_TRUE(block);
        for (size_t at : {size_t(0), bytes / 2, bytes - 1})
            EXPECT_EQ(block.get()[at], 0);
    }
}

TEST(PixelBlock, LargeBlockIsMarkedForHugePagesAndSmallOneIsNot)
{
    if (hugePageSetting() != "madvise")
        GTEST_SKIP() << "huge pages are not given on request here";
    Block large(core::allocateZeroedPixels(32 * kMiB));
    ASSERT_TRUE(large);
    // The advice covers whole huge pages inside the block: its middle is one.
    EXPECT_EQ(hugePageEligible(large.get() + 16 * kMiB), 1);

    Block small(core::allocateZeroedPixels(kMiB));
    ASSERT_TRUE(small);
    EXPECT_NE(hugePageEligible(small.get() + kMiB / 2), 1);
}

} // namespace
