// The file-type filters as the view applies them, and folder path rules.
#include "browser/view/file_types.h"
#include "browser/view/folder_paths.h"
#include "core/listing/reg_comp.h"

#include <gtest/gtest.h>

namespace browser {
namespace {

bool shows(const std::string& pattern, std::string_view name)
{
    core::CRegComp matcher(core::CRegComp::kBrowserTextLimit);
    matcher.SetPatterns(pattern);
    return matcher.MatchAny(extensionOf(name)) != 0;
}

TEST(FileTypes, StoredTypesOutsideTheTableCountAsAllFiles)
{
    for (int stored : {-1, 8, 99, 101, 2000})
        EXPECT_EQ(normaliseFileType(stored), 0) << stored;
    for (int stored : {0, 4, 7, kCustomFileType})
        EXPECT_EQ(normaliseFileType(stored), stored);
    EXPECT_EQ(patternOfType(4, "XYZ"), "JPG | JPEG");
    EXPECT_EQ(patternOfType(kCustomFileType, "J?G"), "J?G");
    EXPECT_EQ(patternOfType(55, "J?G"), "*");
    EXPECT_EQ(filterOfType(7).command, 32805);
}

TEST(FileTypes, FiltersShowNamesByExtension)
{
    struct Case {
        std::string pattern;
        const char* name;
        bool shown;
    };
    const std::string allPictures = patternOfType(1, "");
    const Case cases[] = {
        {"*", "README", true},           {allPictures, "README", false},
        {allPictures, "scan.JPEG", true}, {allPictures, "scan.png", false},
        {"J?G", "a.jpg", true},          {"J?G", "b.JPG", true},
        {"J?G", "c.jpeg", false},        {"*G", "d.txt", true},
        {"*G", "noext", true},           {patternOfType(4, ""), "e.Jpeg", true},
        {"BMP", "f.bmp.txt", false},     {"bmp", "g.BMP", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern + " / " + c.name);
        EXPECT_EQ(shows(c.pattern, c.name), c.shown);
    }
}

TEST(FileTypes, TwentyExtensionsKeepTheFirstSixteen)
{
    std::string pattern;
    for (int i = 1; i <= 20; ++i)
        pattern += "E" + std::to_string(i) + (i % 2 != 0 ? " | " : "\t");
    EXPECT_TRUE(shows(pattern, "x.e16"));
    EXPECT_FALSE(shows(pattern, "x.e17"));
    EXPECT_FALSE(shows(pattern, "x.e20"));
}

TEST(FileTypes, ExtensionAndStatusText)
{
    EXPECT_EQ(extensionOf("a.b.jpg"), "jpg");
    EXPECT_EQ(extensionOf("noext"), "");
    EXPECT_EQ(extensionOf("ends."), "");
    EXPECT_EQ(statusText("J?G", 12), "表示対象 [J?G]   総数 12");
}

TEST(FolderPaths, ParentRootAndItemPaths)
{
    EXPECT_TRUE(isRootFolder("/"));
    EXPECT_FALSE(isRootFolder("/home"));
    EXPECT_EQ(parentFolder("/home/user/pics"), "/home/user");
    EXPECT_EQ(parentFolder("/home"), "/");
    EXPECT_EQ(parentFolder("/home/user/"), "/home");
    EXPECT_EQ(parentFolder("/"), "/");
    EXPECT_EQ(pathInFolder("/", "etc"), "/etc");
    EXPECT_EQ(pathInFolder("/home", "a b.jpg"), "/home/a b.jpg");
    EXPECT_EQ(lastPathPart("/x/y/z.png"), "z.png");
    EXPECT_EQ(lastPathPart("z.png"), "z.png");
}

} // namespace
} // namespace browser
