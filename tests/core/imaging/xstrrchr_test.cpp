#include "core/orvik32.h"

#include <gtest/gtest.h>

namespace {

TEST(Xstrrchr, FindsTheLastOccurrence)
{
    const char* path = "/home/ユーザー/写真/a.b.jpg";
    EXPECT_EQ(orvik::xstrrchr(path, '/'), path + std::string(path).rfind('/'));
    EXPECT_EQ(orvik::xstrrchr(path, '.'), path + std::string(path).rfind('.'));
    EXPECT_EQ(orvik::xstrrchr(path, '\\'), nullptr);
    EXPECT_EQ(orvik::xstrrchr("", '/'), nullptr);
    EXPECT_EQ(orvik::xstrrchr(nullptr, '/'), nullptr);
    EXPECT_EQ(orvik::xstrrchr(path, '\0'), path + std::string(path).size());
}

TEST(Xstrrchr, ByteOfAMultiByteCharacterIsNoMatchForAsciiSeparators)
{
    // Every byte of a UTF-8 multi-byte character is 0x80 or above.
    const char* text = "表/示"; // E8 A1 A8 2F E7 A4 BA
    EXPECT_EQ(orvik::xstrrchr(text, '/'), text + 3);
    EXPECT_EQ(orvik::xstrrchr(text, 0x5C), nullptr);
}

} // namespace
