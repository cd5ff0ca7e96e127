// The file list's rule for texts too wide for their cell.
#include "cutter/tools/file_list/text_shortening.h"

#include <gtest/gtest.h>

namespace cuttest {
namespace {

// One unit per character (UTF-8 continuation bytes take no room).
int characters(std::string_view text)
{
    int n = 0;
    for (char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

TEST(TextShortening, AbsolutePathsKeepTheirRootAndTailOtherTextsStay)
{
    struct Case {
        const char* text;
        int width, padding;
        const char* expected;
    };
    const Case cases[] = {
        {"/home/user/pictures/scan-001.jpg", 40, 4, "/home/user/pictures/scan-001.jpg"},
        {"/home/user/pictures/scan-001.jpg", 20, 4, "/...scan-001.jpg"},
        {"/home/user/pictures/scan-001.jpg", 20, 12, "/....jpg"},
        // A name without the leading "/" is clipped where it is drawn, never shortened.
        {"scan-001-with-a-long-name.jpg", 10, 4, "scan-001-with-a-long-name.jpg"},
        // At least one character goes; with no room the tail goes whole.
        {"/abcdef", 7, 4, "/..."},
        {"/写真/旅行/海.jpg", 13, 4, "/...海.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cutter::shortenToWidth(c.text, c.width, c.padding, characters), c.expected);
    }
}

} // namespace
} // namespace cuttest
