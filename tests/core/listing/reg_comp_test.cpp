#include "core/listing/picture_extension.h"
#include "core/listing/reg_comp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> patternsOf(const core::CRegComp& r)
{
    std::vector<std::string> out;
    for (int i = 0; i < r.count(); ++i)
        out.push_back(r.pattern(i));
    return out;
}

TEST(CRegComp, MatchesWildcardsLetterCaseIgnored)
{
    struct Case {
        const char* extension;
        const char* pattern;
        int match;
    };
    for (const Case c : {Case{"jpg", "J?G", 1}, Case{"JPG", "J?G", 1}, Case{"JPEG", "J?G", 0}, Case{"jg", "J?G", 0},
                         Case{"tif", "*", 1}, Case{"tif", "P*", 1}, Case{"", "*", 1}, Case{"png", "PNG", 1},
                         Case{"png", "PNGX", 0}, Case{"", "", 1}, Case{"p?g", "PNG", 0}, Case{"gif", "???", 1}}) {
        SCOPED_TRACE(::testing::Message() << c.extension << " ~ " << c.pattern);
        EXPECT_EQ(core::CRegComp::Match(c.extension, c.pattern), c.match);
    }
}

TEST(CRegComp, SplitsAtRunsOfBlanksTabsAndBars)
{
    for (const char* text : {"BMP | JPG", "BMP|JPG", "  BMP \t|\t JPG  ", "||BMP||JPG||", "\t| BMP JPG |\t"}) {
        SCOPED_TRACE(text);
        core::CRegComp r;
        r.SetPatterns(text);
        EXPECT_EQ(patternsOf(r), (std::vector<std::string>{"BMP", "JPG"}));
        EXPECT_EQ(r.MatchAny("bmp"), 1);
        EXPECT_EQ(r.MatchAny("jpg"), 1);
        EXPECT_EQ(r.MatchAny(core::ExtensionOf("README")), 0) << "a name without extension";
    }
    for (const char* text : {"", " \t | |"}) {
        core::CRegComp r;
        r.SetPatterns("OLD");
        r.SetPatterns(text);
        EXPECT_EQ(r.count(), 0);
        EXPECT_EQ(r.MatchAny("bmp"), 0);
        EXPECT_EQ(r.MatchAny(""), 0);
    }
}

TEST(CRegComp, TheSixTypeFilterMatchesTheSixTypesOnly)
{
    core::CRegComp r;
    r.SetPatterns("BMP | JPG | TIF | GIF | PNG | PSD");
    for (const char* ext : {"bmp", "JPG", "tif", "Gif", "png", "psd"})
        EXPECT_EQ(r.MatchAny(ext), 1) << ext;
    for (const char* ext : {"jpeg", "tiff", "txt", "", "bm", "psd2"})
        EXPECT_EQ(r.MatchAny(ext), 0) << ext;
}

TEST(CRegComp, KeepsSixteenPatternsFromTheTextLimit)
{
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "P" + std::to_string(i) + " ";
    core::CRegComp r;
    r.SetPatterns(text);
    ASSERT_EQ(r.count(), 16);
    EXPECT_EQ(r.pattern(15), "P15");
    EXPECT_EQ(r.MatchAny("p16"), 0);

    // A pattern that starts past the limit is not seen; the browser's limit is longer.
    const std::string padded = std::string(254, ' ') + "ABCD";
    core::CRegComp cutter, browser(core::CRegComp::kBrowserTextLimit);
    cutter.SetPatterns(padded);
    browser.SetPatterns(padded);
    EXPECT_EQ(patternsOf(cutter), (std::vector<std::string>{"A"}));
    EXPECT_EQ(patternsOf(browser), (std::vector<std::string>{"ABCD"}));
}

} // namespace
