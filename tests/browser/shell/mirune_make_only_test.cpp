// "mirune /mt" run as a script runs it: the built program as a child process with no
// display and a deadline, on folders of good and damaged pictures; its catalog, its
// standard error and its exit status.
#include "browser/browser_test_files.h"
#include "browser/catalog/catalog_store.h"
#include "browser/catalog/list_folder.h"
#include "psd/psd_test_writer.h"
#include "support/file_bytes.h"
#include "support/picture_builders.h"
#include "support/shell_quote.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using testpic::quoted;

// Far beyond what a folder of a few small pictures takes, even under the sanitizers: a
// run still going then waits for an answer nobody can give.
constexpr int kDeadlineSeconds = 120;
// timeout run with -s KILL exits with 128 plus signal 9, that is 137, when the deadline kills the
// program.
constexpr int kKilledByDeadline = 128 + 9;

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits on newlines; a last line without a newline still counts, and empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The first half of a file: a picture cut short as by a broken copy.
void truncate(const std::string& path)
{
    const std::vector<uint8_t> bytes = testpic::readFileBytes(path);
    // Keeps size / 2 bytes, rounded down: a 1001-byte file keeps 500.
    testpic::writeFileBytes(path, {bytes.begin(), bytes.begin() + long(bytes.size() / 2)});
}

using Damage = void (*)(const std::string& path);

void textFile(const std::string& path) { std::ofstream(path) << "not a picture at all\n"; }

void truncatedTiff(const std::string& path)
{
    browsertest::TiffSpec spec;
    spec.width = 300;
    spec.height = 200;
    spec.bits = 8;
    spec.samples = 3;
    spec.photometric = 2;
    // The sample wraps at 256 through uint8_t, so the picture is not flat; x 40, y 0 gives 280,
    // stored as 24.
    spec.value = [](int x, int y) { return uint8_t(x * 7 + y * 3); };
    browsertest::writeTiff(path, spec);
    truncate(path);
}

void truncatedJpeg(const std::string& path)
{
    browsertest::writeColourJpeg(path, testpic::photoLike(400, 300, 5));
    truncate(path);
}

void truncatedPsd(const std::string& path)
{
    // ASSERT_TRUE in a void helper returns only from the helper on failure, and the test body
    // carries on.
    const psdtest::Document doc = psdtest::documentWithPlanes(3, 300, 200, 8, 3, psdtest::Compression::Raw);
    const psdtest::Bytes bytes = doc.bytes();
    ASSERT_TRUE(psdtest::writeFile(path, bytes));
    truncate(path);
}

// One parametrised case: the switches placed before the folder, each damaged file's name with the
// function that writes it, and the expected exit status.
struct MakeOnlyCase {
    const char* name;
    std::vector<std::string> switches;
    std::vector<std::pair<const char*, Damage>> damaged;
    int status;
};

class MiruneMakeOnly : public ::testing::TestWithParam<MakeOnlyCase> {
protected:
    // Runs the program with no display and a settings file that keeps catalogs; the exit
    // status, or kKilledByDeadline.
    int run(const std::vector<std::string>& args)
    {
        // The settings file is written under the folder that XDG_CONFIG_HOME is set to below.
        fs::create_directories(dir.path() / "config" / "QM-KESTREL");
        std::ofstream(dir.file("config/QM-KESTREL/Mirune.conf")) << "[EDIT_MODE]\nSAVE_MIRUNE=1\n";
        // env -u removes the display variables for the child; sanitizerExitCodes is joined
        // straight to HOME=, so it is either empty or ends in a space.
        std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + testpic::sanitizerExitCodes() +
                              "HOME=" + quoted(dir.path().string()) + " XDG_CONFIG_HOME=" +
                              quoted(dir.file("config")) + " XDG_CACHE_HOME=" + quoted(dir.file("cache")) +
                              " timeout -s KILL " + std::to_string(kDeadlineSeconds) + " " + quoted(MIRUNE_PATH);
        for (const std::string& arg : args)
            command += " " + quoted(arg);
        // Standard input comes from /dev/null and standard output is dropped; only standard error
        // is kept for the checks.
        command += " </dev/null >/dev/null 2>" + quoted(dir.file("stderr"));
        const int status = std::system(command.c_str());
        errors = readText(dir.file("stderr"));
        EXPECT_FALSE(testpic::hasSanitizerReport(errors)) << errors;
        // The shell exits normally even when timeout kills the program, which then shows as 137;
        // -1 only comes when the shell itself ends by a signal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    testpic::TempDir dir;
    std::string errors;
};

TEST_P(MiruneMakeOnly, EndsWithTheGoodPicturesInTheCatalogAndEachDamagedOneNamed)
{
    const MakeOnlyCase& c = GetParam();
    const std::string folder = dir.file("pictures");
    fs::create_directory(folder);
    const std::vector<std::string> good{"good1.jpg", "good2.jpg"};
    for (size_t i = 0; i < good.size(); ++i)
        browsertest::writeColourJpeg(folder + "/" + good[i], testpic::photoLike(160, 120, uint32_t(i + 1)));
    // The damaged files are written into the same folder as the good ones.
    for (const auto& [name, damage] : c.damaged)
        damage(folder + "/" + name);

    std::vector<std::string> args = c.switches;
    args.push_back(folder);
    const int status = run(args);
    // ASSERT stops here, so a killed run is not reported again as a wrong status.
    ASSERT_NE(status, kKilledByDeadline) << "still running after " << kDeadlineSeconds << " s";
    EXPECT_EQ(status, c.status) << errors;

    // One line for each message, each naming its file; the good pictures are never named.
    const std::vector<std::string> lines = linesOf(errors);
    // Standard error must be empty exactly when no file is damaged.
    EXPECT_EQ(lines.empty(), c.damaged.empty()) << errors;
    for (const std::string& line : lines) {
        const bool namesDamaged = std::any_of(c.damaged.begin(), c.damaged.end(), [&](const auto& d) {
            // rfind with position 0 returns 0 only when the line starts with "mirune: " followed
            // by the folder, the damaged name and ": ".
            return line.rfind("mirune: " + folder + "/" + d.first + ": ", 0) == 0;
        });
        EXPECT_TRUE(namesDamaged) << line;
    }
    for (const auto& [name, damage] : c.damaged)
        EXPECT_NE(errors.find(std::string("/") + name + ": "), std::string::npos) << name << " not named in\n" << errors;

    orvik::CGzpack packer;
    const std::unique_ptr<browser::CatalogContents> catalog =
        browser::ReadCatalogFile(packer, folder + "/" + std::string(browser::kCatalogName));
    ASSERT_TRUE(catalog) << "no readable catalog";
    // Damaged files have entries too: in the truncated case 2 good and 3 damaged make 5.
    ASSERT_EQ(size_t(catalog->entries.count()), good.size() + c.damaged.size());
    for (const browser::FolderEntry& e : catalog->entries.entries) {
        SCOPED_TRACE(e.name);
        // Every entry, damaged ones included, must be built; only the good ones get the pixel
        // check.
        ASSERT_TRUE(e.built());
        const bool isGood = std::find(good.begin(), good.end(), e.name) != good.end();
        if (!isGood)
            continue;
        // A thumbnail of the photo: its centre is not the white of the cell.
        const uint8_t* cell = catalog->large.pixels(e.imageIndex());
        ASSERT_NE(cell, nullptr);
        // Byte offset of pixel (48, 48) in a 96-pixel-wide cell of 3 bytes per pixel: (48 × 96 +
        // 48) × 3 = 13968.
        const size_t centre = (size_t(48) * 96 + 48) * 3;
        EXPECT_FALSE(cell[centre] == 255 && cell[centre + 1] == 255 && cell[centre + 2] == 255);
    }
}

// The last argument names each instance after its case; WithoutIpd gives the switch in upper case
// as /MT and no /ipd.
INSTANTIATE_TEST_SUITE_P(
    Folders, MiruneMakeOnly,
    ::testing::Values(
        MakeOnlyCase{"AllGood", {"/mt", "/ipd"}, {}, 0},
        MakeOnlyCase{"TextNamedTif", {"/mt", "/ipd"}, {{"bad.tif", textFile}}, 1},
        MakeOnlyCase{"TruncatedTiffJpegPsd",
                     {"/mt", "/ipd"},
                     {{"cut.tif", truncatedTiff}, {"cut.jpg", truncatedJpeg}, {"cut.psd", truncatedPsd}},
                     1},
        MakeOnlyCase{"WithoutIpd", {"/MT"}, {{"bad.tif", textFile}}, 1}),
    [](const ::testing::TestParamInfo<MakeOnlyCase>& info) { return std::string(info.param.name); });

TEST_F(MiruneMakeOnly, AStartFolderItCannotUseEndsAtOnceSayingWhy)
{
    // A one-byte file named .jpg, then a path that does not exist: each must end with status 2 and
    // one message line.
    std::ofstream(dir.file("file.jpg")) << "x";
    for (const std::string& start : {dir.file("file.jpg"), dir.file("missing")}) {
        SCOPED_TRACE(start);
        EXPECT_EQ(run({"/mt", start}), 2);
        EXPECT_EQ(linesOf(errors), std::vector<std::string>{"mirune: " + start + ": not a folder"});
    }
}

TEST_F(MiruneMakeOnly, HelpNamesTheSwitchesAndTheExitStatus)
{
    // Run directly through popen, not through run(), so it gets the test's own environment; only
    // exit status 0 and the five phrases are checked.
    const std::string command = quoted(MIRUNE_PATH) + " --help";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string help;
    char buffer[4096];
    // Reads until fread returns 0 at the end of the pipe.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, out)) > 0;)
        help.append(buffer, n);
    EXPECT_EQ(pclose(out), 0);
    for (const char* part : {"/mt", "/ipd", "standard error", "exit status", "0 when every picture"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
}

} // namespace
