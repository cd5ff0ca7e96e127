// The dialogs' integer edits read as the standard dialog validation reads them.
#include "cutter/document/integer_field.h"

#include <gtest/gtest.h>

namespace {

using cutter::checkIntegerField;
using cutter::IntRange;

TEST(IntegerField, AcceptsSignedNumbersWithBlanksInsideTheRange)
{
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"20", 20}, {" 500\t", 500}, {"+37", 37}, {"-10000", -10000}, {"0007", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto check = checkIntegerField(c.text, IntRange{-10000, 10000});
        EXPECT_TRUE(check.ok);
        EXPECT_EQ(check.value, c.value);
    }
}

TEST(IntegerField, RefusesWhatIsNoIntegerOrOutsideTheRange)
{
    const std::string notInteger = "整数を入力してください。";
    const std::string range = "20 から 500 までの整数を入力してください。";
    struct Case {
        const char* text;
        const std::string& message;
    } cases[] = {
        {"", notInteger},      {"  ", notInteger},     {"12a", notInteger},  {"1 2", notInteger},
        {"-", notInteger},     {"１２", notInteger},   {"19", range},        {"501", range},
        {"-20", range},        {"99999999999999999999999", range},           {"4294967316", range},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto check = checkIntegerField(c.text, IntRange{20, 500});
        EXPECT_FALSE(check.ok);
        EXPECT_EQ(check.message, c.message);
    }
}

TEST(IntegerField, RangeMessageNamesNegativeEnds)
{
    EXPECT_EQ(cutter::integerRangeMessage(IntRange{-10000, 10000}),
              "-10000 から 10000 までの整数を入力してください。");
}

} // namespace
