#include "cutter/document/name_pattern.h"
#include "cutter/document/name_pattern_prompts.h"
#include "cutter/document/number_formatter.h"

#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <optional>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace cutter {
namespace {

using Names = std::vector<std::string>;

struct ExpansionCase {
    const char* pattern;
    const char* pictureName;
    const char* format;
    int start;
    int step;
    Names firstNames;   // slots 0, 1, 2
};

TEST(NamePattern, ExpandsPatternsIntoFormatAndNumbering)
{
    const std::vector<ExpansionCase> cases = {
        {"%D-$", "photo", "photo-%d", 1, 1, {"photo-1", "photo-2", "photo-3"}},
        {"img$(10,5,3)", "photo", "img%03d", 10, 5, {"img010", "img015", "img020"}},
        {"%D-$", "a.b", "a.b-%d", 1, 1, {"a.b-1", "a.b-2", "a.b-3"}},
        {"%D-$", "", "-%d", 1, 1, {"-1", "-2", "-3"}},
        {"%D-$", "50%off", "50ff-%d", 1, 1, {"50ff-1", "50ff-2", "50ff-3"}},
        {"$(1,1,)", "", "%d", 1, 1, {"1", "2", "3"}},
        {"$(1,1,12)", "", "%01d", 1, 1, {"1", "2", "3"}},
        {"$(1,1,0)", "", "%d", 1, 1, {"1", "2", "3"}},
        {"$(2,3)$", "", "%d%d", 1, 1, {"11", "22", "33"}},
        {"$(1,1,3)-$", "", "%03d-%03d", 1, 1, {"001-001", "002-002", "003-003"}},
        {"%%", "", "", -1, -1, {"", "", ""}},
        {"name", "", "name", -1, -1, {"name", "name", "name"}},
        {"a%", "", "a", -1, -1, {"a", "a", "a"}},
        {"$( 7 ,\t2 , 4 )x", "", "%04dx", 7, 2, {"0007x", "0009x", "0011x"}},
        {"$(,)", "", "%d", 0, 0, {"0", "0", "0"}},
        {"$(123456789,1)", "", "%d", 123456789, 1, {"123456789", "123456790", "123456791"}},
        // Malformed groups number plainly from 1 and skip to their ")".
        {"a$(5)b", "", "a%db", 1, 1, {"a1b", "a2b", "a3b"}},
        {"a$(1234567890,1)b", "", "a%db", 1, 1, {"a1b", "a2b", "a3b"}},
        {"a$(1,2", "", "a%d", 1, 1, {"a1", "a2", "a3"}},
        {"$(1,1,3)$(x)$", "", "%03d%d%d", 1, 1, {"00111", "00222", "00333"}},
        // The picture's name is read as pattern text.
        {"%D", "x$y", "x%dy", 1, 1, {"x1y", "x2y", "x3y"}},
        {"%D", "%s%n%D", "", -1, -1, {"", "", ""}},
        {"%%D", "zq", "q", -1, -1, {"q", "q", "q"}},
        {"枠%D$", "写真", "枠写真%d", 1, 1, {"枠写真1", "枠写真2", "枠写真3"}},
        {"%枠a", "", "a", -1, -1, {"a", "a", "a"}},
    };
    for (const ExpansionCase& c : cases) {
        SCOPED_TRACE(std::string("pattern \"") + c.pattern + "\", picture \"" + c.pictureName + "\"");
        int start = 0;
        int step = 0;
        const std::string format = ExpandNamePattern(c.pattern, c.pictureName, start, step);
        EXPECT_EQ(format, c.format);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(step, c.step);
        Names names;
        for (int slot = 0; slot < 3; ++slot)
            names.push_back(frameName(format, start, step, slot));
        EXPECT_EQ(names, c.firstNames);
    }
}

TEST(NamePattern, PictureNameIsTheFileNameUpToItsLastDot)
{
    EXPECT_EQ(pictureNameOf("/pics/photo.jpg"), "photo");
    EXPECT_EQ(pictureNameOf("/pics/a.b.jpg"), "a.b");
    EXPECT_EQ(pictureNameOf("/pics.d/noext"), "");
    EXPECT_EQ(pictureNameOf("50%off.jpg"), "50%off");
    EXPECT_EQ(pictureNameOf("無題.bmp"), "無題");
}

TEST(NamePattern, ValidatorAcceptsOnlyPictureNameAndWellFormedGroups)
{
    const std::vector<std::pair<const char*, int>> cases = {
        {"%D-$", 0}, {"", 0}, {"$", 0}, {"$$x", 0}, {"img$(10,5,3)", 0}, {"$(1,1)", 0},
        {"$(1,1,)", 0}, {"$( 1 , 1 , 12 )", 0}, {"$(\t1,\t1\t)", 0}, {"$(1,1)%D", 0}, {"a)(", 0},
        {"%%", -1}, {"%", -1}, {"50%off", -1}, {"%d", -1}, {"%s", -1}, {"$(1)", -1}, {"$(,1)", -1},
        {"$(1,)", -1}, {"$(1,1", -1}, {"$(a,1)", -1}, {"$(1,1,x)", -1}, {"$(1,1,2,3)", -1},
        {"$(1,1)$(", -1},
    };
    for (const auto& [pattern, expected] : cases) {
        SCOPED_TRACE(pattern);
        EXPECT_EQ(CheckNamePattern(pattern), expected);
    }
}

struct ConversionCase {
    const char* pattern;
    const char* format;
    int start;
    int step;
    Names firstNames;   // counters start, start + step, start + 2 step for base name "a.b"
};

TEST(NamePattern, ConversionToolExpansionKeepsPictureNameAndRejectsMalformedGroups)
{
    const std::vector<ConversionCase> cases = {
        {"%D", "%D", 0, 0, {"a.b", "a.b", "a.b"}},
        {"%D-$(10,5,3)", "%D-%03d", 10, 5, {"a.b-010", "a.b-015", "a.b-020"}},
        {"$( 1 , 2 , 13 )", "%03d", 1, 2, {"001", "003", "005"}},
        {"$(1,1,3)$(2,2)$", "%03d%03d%03d", 1, 1, {"001001001", "002002002", "003003003"}},
        {"$(1,1,10)", "%d", 1, 1, {"1", "2", "3"}},
        {"50%off$", "50ff%d", 1, 1, {"50ff1", "50ff2", "50ff3"}},
        {"%%D", "D", 0, 0, {"D", "D", "D"}},
        {"$(5)", "", 0, 0, {"", "", ""}},
        {"$(-1,2)", "", 0, 0, {"", "", ""}},
        {"$(+1,2)", "", 0, 0, {"", "", ""}},
        {"$(\t1,2)", "", 0, 0, {"", "", ""}},
        {"$(1,1,)", "", 0, 0, {"", "", ""}},
        {"$(,1)", "", 0, 0, {"", "", ""}},
        {"$(1,1", "", 0, 0, {"", "", ""}},
        {"$(99999999999,1)", "", 0, 0, {"", "", ""}},
        {"%D-$(1,2", "", 0, 0, {"", "", ""}},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        int start = -7;
        int step = -7;
        const std::string format = expandConversionNamePattern(c.pattern, start, step);
        EXPECT_EQ(format, c.format);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(step, c.step);
        Names names;
        for (int k = 0; k < 3; ++k)
            names.push_back(formatName(format, frameNumber(start, step, k), "a.b"));
        EXPECT_EQ(names, c.firstNames);
    }
}

TEST(NumberFormatter, FieldsMatchThePrintfConversionTheyStandFor)
{
    const int64_t numbers[] = {0, 1, 7, -1, -5, 42, 999, 1000, -12345, 2147483647, -2147483648LL,
                               999999999000LL, INT64_MAX, INT64_MIN};
    for (const int64_t number : numbers) {
        for (int width = 0; width <= 9; ++width) {
            const std::string format = width == 0 ? "%d" : "%0" + std::to_string(width) + "d";
            char expected[64];
            std::snprintf(expected, sizeof expected, "%0*" PRId64, width, number);
            SCOPED_TRACE(format + " with " + std::to_string(number));
            EXPECT_EQ(formatName(format, number), expected);
        }
    }
}

TEST(NumberFormatter, TextFromFileNamesIsNeverAConversion)
{
    EXPECT_EQ(formatName("%s%n%x%p%%%", 5), "%s%n%x%p%%%");
    EXPECT_EQ(formatName("%0d%10d%00d%-3d", 5), "%0d%10d%00d%-3d");
    EXPECT_EQ(formatName("%D-%d", 5, "50%d%s"), "50%d%s-5");
    EXPECT_EQ(formatName("a%d", 5, "%D"), "a5");
}

TEST(NumberFormatter, LargeStartsAndStepsDoNotWrap)
{
    EXPECT_EQ(frameName("%d", 999999999, 999999999, 999), "999999999000");
    EXPECT_EQ(frameName("%d", -1, -1, 2), "-3");
}

TEST(NamePattern, FormatsAndNamesStayWithinTheirBufferWhole)
{
    const std::string a258(258, 'a');
    int start = 0;
    int step = 0;
    EXPECT_EQ(ExpandNamePattern(std::string(300, 'a'), "", start, step), std::string(259, 'a'));
    EXPECT_EQ(ExpandNamePattern(std::string(257, 'a') + "$", "", start, step), std::string(257, 'a') + "%d");
    // Neither a number field nor a character is cut; nothing follows what was left off.
    EXPECT_EQ(ExpandNamePattern(a258 + "$b", "", start, step), a258);
    EXPECT_EQ(ExpandNamePattern(a258 + "枠b", "", start, step), a258);
    EXPECT_EQ(ExpandNamePattern("%D-$", std::string(1000, 'p'), start, step), std::string(259, 'p'));
    EXPECT_EQ(expandConversionNamePattern(a258 + "%D", start, step), a258);

    const std::string a255(255, 'a');
    EXPECT_EQ(formatName(a255 + "%03d", 12), a255 + "012");
    EXPECT_EQ(formatName(a255 + "%03d", 123456), a255);
    EXPECT_EQ(formatName("%D$", 1, std::string(257, 'b') + "枠"), std::string(257, 'b'));
}

// Any pattern, however hostile, expands to a bounded format whose only "%" are number
// fields, and formats to a bounded name.
TEST(NamePattern, RandomPatternsGiveOnlyNumberFieldsWithinBounds)
{
    const std::vector<std::string> pieces = {"%", "D", "$", "(", ")", ",", "1", "9", " ", "\t",
                                             "a", "枠", "s", "n", "0", "\xE6"};
    std::mt19937 random(20240611);
    for (int round = 0; round < 3000; ++round) {
        std::string pattern;
        const int length = int(random() % 400);
        for (int k = 0; k < length; ++k)
            pattern += pieces[random() % pieces.size()];
        const std::string picture = round % 2 ? "%s%n$(" : "p";
        int start = 0;
        int step = 0;
        const std::string format = ExpandNamePattern(pattern, picture, start, step);
        ASSERT_LE(format.size(), kNameLimit) << pattern;
        for (std::size_t at = format.find('%'); at != std::string::npos; at = format.find('%', at + 1)) {
            const bool plain = format.compare(at, 2, "%d") == 0;
            const bool padded = at + 3 < format.size() && format[at + 1] == '0' && format[at + 2] >= '1' &&
                                format[at + 2] <= '9' && format[at + 3] == 'd';
            ASSERT_TRUE(plain || padded) << "stray % in \"" << format << "\" from \"" << pattern << "\"";
        }
        ASSERT_LE(frameName(format, start, step, 999).size(), kNameLimit) << pattern;
        const std::string conversion = expandConversionNamePattern(pattern, start, step);
        ASSERT_LE(conversion.size(), kNameLimit) << pattern;
        ASSERT_LE(formatName(conversion, frameNumber(start, step, 999), picture).size(), kNameLimit);
    }
}

TEST(NamePatternPrompts, PropertyDialogRefusesWithItsMessage)
{
    testpic::ScriptedPrompter prompter;
    EXPECT_TRUE(acceptNamePattern("%D-$(1,1,3)", prompter));
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_FALSE(acceptNamePattern("%%", prompter));
    EXPECT_EQ(prompter.shown(), testpic::Texts{"出力名の設定に許可されていないﾌｫｰﾏｯﾄがあります。"});
}

TEST(NamePatternPrompts, ConversionRunAsksAboutPlainNamesAndRefusesMalformedGroups)
{
    const std::string question = "出力名に変換文字(%D, $)が１つもありません。この場合出力ファイル名が全て同じに"
                                 "なってしまいます。\nこのまま処理を続行しますか？";
    const std::string malformed = "マクロフォーマットに誤りがあります。";
    struct Case {
        const char* pattern;
        std::optional<bool> answer;   // to the question, when it is asked
        testpic::Texts shown;
        std::optional<std::string> format;
    };
    const std::vector<Case> cases = {
        {"%D-$(10,5,3)", std::nullopt, {}, "%D-%03d"},
        {"%D", std::nullopt, {}, "%D"},
        {"out$", std::nullopt, {}, "out%d"},
        {"same", false, {question}, std::nullopt},
        {"same", true, {question}, "same"},
        {"", true, {question, malformed}, std::nullopt},
        {"$(5)", std::nullopt, {malformed}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        testpic::ScriptedPrompter prompter;
        if (c.answer)
            prompter.answerYesNo(*c.answer);
        const std::optional<ConversionNames> names = prepareConversionNames(c.pattern, prompter);
        EXPECT_EQ(prompter.shown(), c.shown);
        ASSERT_EQ(names.has_value(), c.format.has_value());
        if (names) {
            EXPECT_EQ(names->format, *c.format);
        }
    }
}

} // namespace
} // namespace cutter
