// trimora-thumbnailer end to end: the built program on documents made here and on the
// real Photoshop files, its output read back through libpng.

#include "psd/png_reference.h"
#include "psd/psd_layer_stack.h"
#include "psd/psd_test_writer.h"
#include "support/file_bytes.h"
#include "support/sample_metadata.h"
#include "support/shell_quote.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using testpic::quoted;

class ThumbnailerTest : public ::testing::Test {
protected:
    testpic::TempDir dir;

    // Runs the program with the arguments, after the shell commands before (a limit, say);
    // its exit status.
    int run(const std::string& args, const std::string& before = "")
    {
        const std::string command = before + testpic::sanitizerExitCodes() + quoted(TRIMORA_THUMBNAILER_PATH) + " " + args
                                    + " 2>" + quoted(dir.file("stderr"));
        const int status = std::system(command.c_str());
        const std::vector<uint8_t> errors = testpic::readFileBytes(dir.file("stderr"));
        EXPECT_FALSE(testpic::hasSanitizerReport(std::string(errors.begin(), errors.end())));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    int thumbnail(const std::string& input, int size, const std::string& output)
    {
        return run("-s " + std::to_string(size) + " " + quoted(input) + " " + quoted(output));
    }

    // A document whose left part (up to column split) is red and the rest blue: in RGB
    // (read as it streams from the composite) or indexed (read through the picture loader).
    std::string twoColourDocument(int width, int height, int split, psdtest::Compression compression,
                                  bool indexed = false)
    {
        const size_t pixels = size_t(width) * size_t(height);
        std::vector<psdtest::Plane> planes(indexed ? 1 : 3, psdtest::Plane(pixels));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const size_t i = size_t(y) * size_t(width) + size_t(x);
                if (indexed) {
                    planes[0][i] = x < split ? 0 : 1;
                } else {
                    planes[0][i] = x < split ? 255 : 0;
                    planes[2][i] = x < split ? 0 : 255;
                }
            }
        }
        psdtest::Document doc;
        doc.width = uint32_t(width);
        doc.height = uint32_t(height);
        if (indexed) {
            doc.mode = 2;
            doc.channels = 1;
            doc.colourModeData.assign(768, 0);
            doc.colourModeData[0] = 255;       // entry 0: red
            doc.colourModeData[512 + 1] = 255; // entry 1: blue
        }
        doc.image = psdtest::imageData(compression, planes, width, height, 8);
        const std::string path = dir.file("two-colour.psd");
        EXPECT_TRUE(psdtest::writeFile(path, doc.bytes()));
        return path;
    }
};

TEST_F(ThumbnailerTest, ReducesByAreaAveragingToTheAskedSize)
{
    // 300 x 200 into 64: each thumbnail pixel covers 4.6875 document pixels a side. The
    // colours change at column 150, in the middle of thumbnail column 32, whose pixels
    // take half of each colour.
    for (const bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "indexed" : "RGB");
        const std::string input = twoColourDocument(300, 200, 150, psdtest::Compression::PackBits, indexed);
        const std::string output = dir.file("thumb.png");
        ASSERT_EQ(thumbnail(input, 64, output), 0);
        psdtest::RgbaImage png;
        ASSERT_TRUE(psdtest::readPngAsRgba(output, png));
        EXPECT_EQ(png.width, 64);
        EXPECT_EQ(png.height, 42);
        for (int y : {0, 20, 41}) {
            SCOPED_TRACE("row " + std::to_string(y));
            for (int x = 0; x < 64; ++x) {
                // the part of column x that lies left of the edge, in document pixels
                const double left = std::clamp(150.0 - x * 300.0 / 64, 0.0, 300.0 / 64) / (300.0 / 64);
                const uint8_t* p = png.at(x, y);
                EXPECT_NEAR(p[0], 255 * left, 1.0) << "column " << x;
                EXPECT_EQ(p[1], 0) << "column " << x;
                EXPECT_NEAR(p[2], 255 * (1 - left), 1.0) << "column " << x;
            }
        }
    }
}

TEST_F(ThumbnailerTest, ADocumentSavedWithoutACompositeShowsItsLayers)
{
    // One layer, red left of column 150 and blue right of it, over the white page the
    // file stores in place of a composite.
    psdtest::StackNode layer;
    layer.rect = {0, 0, 300, 200};
    layer.colour.assign(3, psdtest::Samples(300 * 200, 0));
    for (size_t i = 0; i < layer.colour[0].size(); ++i)
        (i % 300 < 150 ? layer.colour[0] : layer.colour[2])[i] = 255;
    layer.compression = psdtest::Compression::PackBits;
    const std::string input = dir.file("layers.psd");
    ASSERT_TRUE(psdtest::writeFile(input, psdtest::documentWithoutComposite(300, 200, 3, 8, {layer}).bytes()));
    const std::string output = dir.file("thumb.png");
    ASSERT_EQ(thumbnail(input, 64, output), 0);
    psdtest::RgbaImage png;
    ASSERT_TRUE(psdtest::readPngAsRgba(output, png));
    for (int y : {0, 20, 41}) {
        const uint8_t* left = png.at(3, y);
        const uint8_t* right = png.at(60, y);
        EXPECT_EQ(std::vector<int>(left, left + 3), (std::vector<int>{255, 0, 0})) << "row " << y;
        EXPECT_EQ(std::vector<int>(right, right + 3), (std::vector<int>{0, 0, 255})) << "row " << y;
    }
}

TEST_F(ThumbnailerTest, RealDocumentsGiveThumbnailsOfTheirShapeOrFailCleanly)
{
    const fs::path folder = fs::path(TRIMORA_FIXTURES_DIR) / "psd-real";
    if (!fs::is_directory(folder))
        GTEST_SKIP() << "no real PSD files in " << folder;
    int made = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".psd" && entry.path().extension() != ".psb")
            continue;
        SCOPED_TRACE(name);
        const std::string output = dir.file(name + ".png");
        const int status = thumbnail(entry.path().string(), 48, output);
        if (status != 0) {
            EXPECT_EQ(status, 1);
            EXPECT_FALSE(fs::exists(output));
            continue;
        }
        psdtest::RgbaImage png, reference;
        ASSERT_TRUE(psdtest::readPngAsRgba(output, png));
        ++made;
        fs::path referencePath = entry.path();
        referencePath.replace_extension(".ref.png");
        if (!psdtest::readPngAsRgba(referencePath.string(), reference))
            continue;
        // The longest side is the asked size, or the document's own when it is smaller;
        // the other side follows the document's proportions.
        const int longest = std::max(reference.width, reference.height);
        const double ratio = std::min(1.0, 48.0 / longest);
        EXPECT_EQ(std::max(png.width, png.height), std::min(48, longest));
        EXPECT_NEAR(png.width, reference.width * ratio, 1.0);
        EXPECT_NEAR(png.height, reference.height * ratio, 1.0);
    }
    EXPECT_GT(made, 0);
}

TEST_F(ThumbnailerTest, TheThumbnailNamesItsSourceWithTheFreedesktopKeys)
{
    // A name with a blank, a "#", a percent sign and non-ASCII letters, which the URI
    // writes as %XX; the document itself reached through a relative path.
    const std::string document = twoColourDocument(300, 200, 100, psdtest::Compression::Raw);
    const std::string named = dir.file("scan #1 100% 写真.psd");
    fs::rename(document, named);
    struct stat info {};
    ASSERT_EQ(::stat(named.c_str(), &info), 0);
    const std::string output = dir.file("thumb.png");
    const fs::path here = fs::current_path();
    fs::current_path(dir.path());
    const int status = thumbnail("scan #1 100% 写真.psd", 128, output);
    fs::current_path(here);
    ASSERT_EQ(status, 0);

    // Temporary folders are named in letters, digits, "/", "." , "-" and "_", which a URI keeps.
    const std::string folder = dir.path().string();
    ASSERT_TRUE(std::all_of(folder.begin(), folder.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_';
    })) << folder;
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Thumb::URI", "file://" + folder + "/scan%20%231%20100%25%20%E5%86%99%E7%9C%9F.psd"},
        {"Thumb::MTime", std::to_string(static_cast<long long>(info.st_mtime))},
        {"Thumb::Image::Width", "300"},
        {"Thumb::Image::Height", "200"},
        {"Thumb::Mimetype", "image/vnd.adobe.photoshop"},
    };
    EXPECT_EQ(testpic::pngTexts(output), expected);
}

TEST_F(ThumbnailerTest, DamagedOrMissingInputLeavesNoOutput)
{
    const std::string good = twoColourDocument(40, 30, 20, psdtest::Compression::Raw);
    const psdtest::Bytes bytes = [&] {
        psdtest::Document doc;
        doc.width = 40;
        doc.height = 30;
        doc.image = psdtest::imageData(psdtest::Compression::Raw, std::vector<psdtest::Plane>(3, psdtest::Plane(1200)), 40, 30, 8);
        return doc.bytes();
    }();
    struct Case {
        const char* what;
        psdtest::Bytes bytes;
    };
    const Case cases[] = {
        {"cut short in the image data", psdtest::Bytes(bytes.begin(), bytes.end() - 500)},
        {"cut short in the header", psdtest::Bytes(bytes.begin(), bytes.begin() + 20)},
        {"a text file", psdtest::Bytes{'h', 'e', 'l', 'l', 'o', '\n'}},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string input = dir.file("damaged.psd");
        ASSERT_TRUE(psdtest::writeFile(input, c.bytes));
        EXPECT_EQ(thumbnail(input, 64, dir.file("out.png")), 1);
        EXPECT_FALSE(fs::exists(dir.file("out.png")));
    }
    EXPECT_EQ(thumbnail(dir.file("missing.psd"), 64, dir.file("out.png")), 1);
    // A disk that fills up: the file-size limit ends the program while it writes.
    const std::string noise = twoColourDocument(600, 500, 300, psdtest::Compression::Raw);
    EXPECT_NE(run("-s 512 " + quoted(noise) + " " + quoted(dir.file("out.png")), "ulimit -f 1; "), 0);
    std::set<std::string> names;
    for (const auto& item : fs::directory_iterator(dir.path()))
        names.insert(item.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"damaged.psd", "stderr", "two-colour.psd"})) << "a part of the thumbnail was left";
    EXPECT_EQ(thumbnail(good, 64, dir.file("no-such-folder/out.png")), 1);
    EXPECT_FALSE(fs::exists(dir.path() / "no-such-folder"));
    EXPECT_FALSE(fs::exists(dir.file("out.png")));
}

TEST_F(ThumbnailerTest, WrongCommandLinesAreRefused)
{
    const std::string good = twoColourDocument(40, 30, 20, psdtest::Compression::Raw);
    for (const std::string& args : {std::string(""), "-s 0 " + quoted(good) + " x.png", "-s 12x " + quoted(good) + " x.png",
                                    "-s 64 " + quoted(good), "-s 64 --bogus " + quoted(good) + " x.png"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(run(args), 2);
    }
    EXPECT_FALSE(fs::exists("x.png"));
}

} // namespace
