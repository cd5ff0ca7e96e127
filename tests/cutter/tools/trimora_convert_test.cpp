// trimora-convert end to end: the built program against the conversion tool's own run
// over the same folder with the same settings, byte for byte and for any --jobs.
#include "conversion_fixture.h"

#include "core/listing/picture_file_list.h"
#include "core/orvik32.h"
#include "core/png/png_load.h"
#include "core/png/grey_png_sources.h"
#include "core/png/record_builders.h"
#include "cutter/damaged_pictures.h"
#include "cutter/own_output_cases.h"
#include "cutter/tools/conversion/file_list_rows.h"
#include "support/file_bytes.h"
#include "support/sample_metadata.h"
#include "support/child_run.h"
#include "support/shell_quote.h"

#include <sys/stat.h>
#include <sys/wait.h>

namespace cuttest {
namespace {

using testpic::quoted;

// Fixture that fills the source folder with four pictures: a photo-like BMP, a framed 24-bit BMP,
// an 8-bit grey BMP and a 32-bit PNG with alpha. It compares the built program with the in-process
// conversion tool that ConversionTest runs over the same files. Every test starts from these
// files, and `errors` always holds the standard error of the latest program run.
class TrimoraConvertTest : public ConversionTest {
protected:
    TrimoraConvertTest()
    {
        addPicture("b-photo.bmp", testpic::photoLike(64, 48, 3));
        addPicture("a-framed.bmp", testpic::make(50, 40, 24, {}, [](int x, int y) {
            return x > 10 && x < 30 && y > 5 && y < 20 ? 0x802010u : 0xFFFFFFu;
        }));
        addPicture("c-grey.bmp", testpic::make(30, 30, 8, testpic::greyPalette(),
                                               [](int x, int y) { return uint32_t((x * 7 + y * 3) % 256); }));
        const core::PngRecord rgba = pngtest::makeRecord(20, 16, 32, true, [](int x, int y) {
            return (uint32_t(x * 12) << 24) | (uint32_t(y * 15) << 8) | 0x40u;
        });
        core::CPngLoad png;
        // A nonzero result from the PNG save fails the test, but construction still goes on, so
        // the later comparisons would then run over three files.
        EXPECT_EQ(png.PngSaveRecord((source() / "d-alpha.png").c_str(), rgba), 0);
    }

    // Runs the program with the arguments (in a child under the conditions, when given);
    // its exit status.
    int runProgram(const std::string& args, const testpic::ChildConditions* conditions = nullptr)
    {
        // The sanitizer exit-code settings come first so that they apply to the child. The
        // arguments are pasted in unquoted, so callers must quote paths themselves with quoted().
        // Standard error goes to a file in the fixture folder so it can be read back after the
        // child ends.
        const std::string command = testpic::sanitizerExitCodes() + quoted(TRIMORA_CONVERT_PATH) + " " + args
                                    + " 2>" + quoted(dir.file("stderr"));
        const int status = testpic::runCommand(command, conditions);
        // Each run replaces the captured text, so linesNaming only ever sees the latest run's
        // messages.
        errors = fileBytes(dir.file("stderr"));
        // A sanitizer report fails the test even when the exit status is the expected one.
        EXPECT_FALSE(testpic::hasSanitizerReport(errors)) << errors;
        return status;
    }

    // The lines of the errors that name the text.
    std::vector<std::string> linesNaming(const std::string& text) const { return testpic::linesContaining(errors, text); }

    // The tool's own run over every file the filter lists, always overwriting.
    std::map<std::string, std::string> toolOutput(const std::string& filter)
    {
        // The listing is filtered with the same filter text the command line gets, so the tool and
        // the program convert the same set of files.
        const auto listing = core::ListPictureFiles(source().string(), {});
        std::vector<std::string> names;
        for (const auto& row : cutter::FillFileList(*listing, filter))
            names.push_back(row.entry->name);
        // The output folder is emptied so that folderContents returns only what this run wrote;
        // the true argument is the always-overwrite choice.
        fs::remove_all(output());
        fs::create_directories(output());
        EXPECT_EQ(run(names, true), cutter::ConversionOutcome::Completed);
        return folderContents(output());
    }

    // Standard error of the last runProgram call, filled in after each run.
    std::string errors;
};

TEST_F(TrimoraConvertTest, SameFilesAsTheToolForAnyNumberOfJobs)
{
    struct Case {
        const char* args;
        const char* filter;
        std::function<void(cutter::ConversionToolSettings&)> set;
    };
    // Each case pairs a command line with a setter that should mean the same settings to the
    // in-process tool; the files must then match byte for byte. Options with no setter, such as
    // `--alpha keep` in the third case, only pass if the default settings already mean the same
    // thing.
    const Case cases[] = {
        {"--type 3 --scale 50 --sharpen --pattern '%D-$(10,5,3)'", "全ての画像",
         [](auto& s) {
             s.outputType = 3;
             s.scaling.magnification = 50;
             s.scaling.sharpness = 1;
             s.outName = "%D-$(10,5,3)";
         }},
        {"--type 8 --size 40x30 --base 0000FF --rotate 90 --trim square --margin 4 --alpha FF0000", "全ての画像",
         [](auto& s) {
             s.outputType = 8;
             s.scaling.outputMode = cutter::GConvSettings::kBySize;
             s.scaling.outputWidth = 40;
             s.scaling.outputHeight = 30;
             s.baseRect = 1;
             s.baseColour = core::rgb(0, 0, 255);
             s.scaling.rotation = 1;
             s.removeMargins = 1;
             s.marginMode = cutter::kMarginsSquare;
             s.marginAmount = 4;
             s.alphaHandling = cutter::kAlphaBlend;
             s.alphaColour = core::rgb(255, 0, 0);
         }},
        {"--type 6 --scale 150 --trim sides --margin 0 --alpha keep --filter 'BMP | PNG'", "BMP | PNG",
         [](auto& s) {
             s.outputType = 6;
             s.scaling.magnification = 150;
             s.removeMargins = 1;
             s.marginMode = cutter::kMarginsSides;
             s.marginAmount = 0;
         }},
        {"--type 2 --alpha drop --pattern 'n$(1,1,2)' --filter 'J?G|P*'", "J?G|P*",
         [](auto& s) {
             s.outputType = 2;
             s.alphaHandling = cutter::kAlphaDrop;
             s.outName = "n$(1,1,2)";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Settings go back to their defaults before each case so that values from an earlier case
        // cannot leak into the next.
        settings = {};
        c.set(settings);
        const auto expected = toolOutput(c.filter);
        // An empty expected folder would make every comparison below pass trivially.
        ASSERT_FALSE(expected.empty());
        // One job and three jobs must give identical names and bytes, so parallel work must not
        // change numbering or output.
        for (const char* jobs : {"1", "3"}) {
            SCOPED_TRACE(jobs);
            const fs::path cli = dir.path() / "cli";
            // The whole cli folder is removed, so the program has to create both it and the `made`
            // folder inside it.
            fs::remove_all(cli);
            EXPECT_EQ(runProgram(std::string(c.args) + " --jobs " + jobs + " --folder " + quoted(source().string())
                                 + " --out " + quoted((cli / "made").string())),
                      0)
                << errors;
            EXPECT_EQ(folderContents(cli / "made"), expected);
        }
    }
}

// The pattern numbers files from 5 in steps of 5, giving x5 and x10. b-photo is passed before
// a-framed, so the 64-dot width of x5 shows that argument order decides the numbering, not name
// order.
TEST_F(TrimoraConvertTest, FilesAsArgumentsAreNumberedInTheirOrder)
{
    const std::string a = (source() / "a-framed.bmp").string(), b = (source() / "b-photo.bmp").string();
    EXPECT_EQ(runProgram("--pattern 'x$(5,5)' --type 9 --out " + quoted(output().string()) + " " + quoted(b) + " "
                         + quoted(a)),
              0)
        << errors;
    const auto files = folderContents(output());
    EXPECT_EQ(files.size(), 2u);
    EXPECT_TRUE(files.count("x5.png") && files.count("x10.png"));
    core::CDibCtrl reader;
    const auto first = core::inspectDib(reader.LoadPictureFile(out("x5.png").c_str(), 0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 64);  // b-photo came first
}

// 0xE9 alone is not valid UTF-8. Both the folder-listing path and the file-argument path must
// write output names that carry the very same byte, including in the output folder's name.
TEST_F(TrimoraConvertTest, NamesThatAreNoUtf8AreConvertedUnderTheirOwnBytes)
{
    // A picture and the output folder named as older systems and Windows shares write
    // names (Latin-1), from the folder's listing and as an argument.
    fs::rename(source() / "b-photo.bmp", source() / "latin\xe9.bmp");
    const fs::path made = dir.path() / "made\xe9";
    EXPECT_EQ(runProgram("--filter BMP --type 3 --folder " + quoted(source().string()) + " --out " + quoted(made.string())),
              0)
        << errors;
    EXPECT_TRUE(folderContents(made).count("latin\xe9.jpg")) << errors;
    EXPECT_EQ(runProgram("--type 9 --pattern '%D-x' --out " + quoted(made.string()) + " "
                         + quoted((source() / "latin\xe9.bmp").string())),
              0)
        << errors;
    EXPECT_TRUE(folderContents(made).count("latin\xe9-x.png")) << errors;
}

TEST_F(TrimoraConvertTest, FailuresExistingFilesAndWrongCommandLines)
{
    // A file named as a JPEG that holds only text, so its conversion fails.
    std::ofstream(source() / "e-broken.jpg") << "no picture here";
    // An existing output under the name a-framed.bmp is expected to produce, with no `--type`
    // given, so the default overwrite rule meets it.
    std::ofstream(out("a-framed.bmp")) << "old";
    // Status 1 means at least one picture failed while the run still finished.
    EXPECT_EQ(runProgram("--folder " + quoted(source().string()) + " --out " + quoted(output().string())), 1);
    EXPECT_NE(errors.find("e-broken.jpg の変換に失敗しました。"), std::string::npos) << errors;
    EXPECT_EQ(fileBytes(out("a-framed.bmp")), "old") << "never overwritten without --overwrite always";
    EXPECT_FALSE(fs::exists(out("e-broken.bmp")));
    // No temporary file with a `.part-` name may be left behind after the run.
    for (const auto& [name, bytes] : folderContents(output()))
        EXPECT_EQ(name.find(".part-"), std::string::npos) << name;

    // The BMP filter leaves out the broken JPEG, so this run is expected to succeed and replace
    // the old file.
    EXPECT_EQ(runProgram("--overwrite always --filter BMP --folder " + quoted(source().string()) + " --out "
                         + quoted(output().string())),
              0)
        << errors;
    EXPECT_NE(fileBytes(out("a-framed.bmp")), "old");

    // Each of these command lines must be refused with status 2, which the tests keep apart from
    // status 1 for a picture that failed; `--help` alone exits with 0.
    for (const char* args : {"", "--type 10 x.bmp", "--scale 19 x.bmp", "--size 10x x.bmp", "--rotate 45 x.bmp",
                             "--scale 50 --size 20x20 x.bmp", "--base FF0000 x.bmp", "--margin 3 x.bmp",
                             "--trim edges x.bmp", "--alpha red x.bmp", "--pattern '$(1)' x.bmp", "--bogus x.bmp",
                             "--folder d x.bmp", "--filter JPG x.bmp"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(runProgram(args), 2);
    }
    EXPECT_EQ(runProgram("--help"), 0);
}

TEST_F(TrimoraConvertTest, ARunNeverReplacesAFileItWrote)
{
    // a.bmp and a.jpg both become a.jpg; a.bmp comes first in the list.
    const fs::path n = dir.path() / "n";
    fs::create_directories(n);
    const core::Picture bmp = testpic::photoLike(40, 30, 5);
    // The Picture's bytes are written out unchanged as the .bmp file.
    std::ofstream(n / "a.bmp", std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
    // A different seed gives a.jpg content unlike a.bmp, so the bytes show which source ended up
    // in a.jpg.
    ASSERT_EQ(orvik::CJpgLoad().JpgSave((n / "a.jpg").c_str(), testpic::photoLike(40, 30, 9)), 0);
    const fs::path reference = dir.path() / "reference";
    // The reference output is a.bmp converted on its own; it is what a.jpg must hold whenever
    // a.bmp wins the name.
    ASSERT_EQ(runProgram("--type 3 --out " + quoted(reference.string()) + " " + quoted((n / "a.bmp").string())), 0)
        << errors;
    const std::string firstConverted = fileBytes(reference / "a.jpg");

    // Each case gives an overwrite mode and whether an old a.jpg exists, together with the
    // expected status, the count text and whether the clash message appears.
    for (const OwnOutputCase& c : kOwnOutputCases) {
        SCOPED_TRACE(std::string(c.overwrite) + (c.oldFile ? ", old file" : ""));
        const fs::path o = dir.path() / (std::string("o-") + c.overwrite + (c.oldFile ? "-old" : ""));
        fs::create_directories(o);
        if (c.oldFile)
            std::ofstream(o / "a.jpg") << "old";
        EXPECT_EQ(runProgram("--type 3 --jobs 2 --overwrite " + std::string(c.overwrite) + " --folder "
                             + quoted(n.string()) + " --out " + quoted(o.string())),
                  c.status);
        EXPECT_NE(errors.find(c.counts), std::string::npos) << errors;
        const std::string clash = (o / "a.jpg").string() + ": a.jpg gives the same name as a.bmp";
        EXPECT_EQ(errors.find(clash) != std::string::npos, c.clash) << errors;
        // The old bytes survive only when an old file existed and no clash was reported; otherwise
        // a.jpg must be a.bmp's conversion, never a.jpg's, even with two jobs.
        EXPECT_EQ(fileBytes(o / "a.jpg"), c.oldFile && !c.clash ? "old" : firstConverted);
    }
}

TEST_F(TrimoraConvertTest, GreyPngsAreConvertedAsImageMagickReadsThem)
{
    const fs::path grey = dir.path() / "grey";
    fs::create_directories(grey);
    // The grey sources are written before the ImageMagick check, so the folder exists even when
    // the test is skipped.
    const std::vector<pngtest::GreySource> sources = pngtest::writeGreySources(grey.string());
    if (!pngtest::haveImageMagick())
        GTEST_SKIP() << "no ImageMagick to compare with";
    // Grey TIFF keeps the levels; with a transparent grey the alpha is kept in a PNG.
    ASSERT_EQ(runProgram("--type 6 --alpha keep --folder " + quoted(grey.string()) + " --out "
                         + quoted(output().string())),
              0)
        << errors;
    for (const pngtest::GreySource& source : sources) {
        SCOPED_TRACE(source.name);
        // Drops the four-character `.png` extension from the source name.
        const std::string base = source.name.substr(0, source.name.size() - 4);
        const std::string file = out(base + (source.transparent ? ".png" : ".tif"));
        EXPECT_TRUE(pngtest::readsAsTheSource(source, file, dir.path().string()));
    }
}

TEST_F(TrimoraConvertTest, AFailedWriteSaysWhy)
{
    if (!testpic::permissionsCanHold(dir.path().string()))
        GTEST_SKIP() << "permissions cannot be made to hold here";
    const std::string big = (source() / "b-photo.bmp").string();
    // Room for the messages, not for the picture.
    for (const testpic::WriteFailure& c : testpic::writeFailures(4096)) {
        SCOPED_TRACE(c.what);
        int status = -1;
        {
            // The folder is read-only only inside this block, so it is writable again before the
            // checks and the cleanup.
            const testpic::ReadOnlyWhile closed(output().string(), c.folderReadOnly);
            status = runProgram("--type 0 --out " + quoted(output().string()) + " " + quoted(big), &c.conditions);
        }
        EXPECT_EQ(status, 1) << errors;
        // Exactly one line may name the file, made of the program's failure message followed by
        // the reason the case expects.
        EXPECT_EQ(linesNaming(big), std::vector<std::string>{"trimora-convert: " + big + " の変換に失敗しました。: "
                                                              + c.reason})
            << errors;
        // A failed write must leave neither a partial file nor a temporary file behind.
        EXPECT_TRUE(folderContents(output()).empty());
    }
}

TEST_F(TrimoraConvertTest, EveryMessageNamesItsFileOnceAndSaysWhy)
{
    const fs::path bad = dir.path() / "bad";
    fs::create_directories(bad);
    // Returns each damaged file with the text its message must contain.
    std::vector<RefusedPicture> cases = writeDamagedPictures(bad);
    // A picture the user may not read, where permissions can be made to hold.
    if (testpic::permissionsCanHold(dir.path().string())) {
        addPicture("locked.bmp", testpic::photoLike(20, 10));
        fs::rename(source() / "locked.bmp", bad / "locked.bmp");
        ::chmod((bad / "locked.bmp").c_str(), 0);
        cases.push_back({"locked.bmp", "ファイルが開けません: Permission denied"});
    }
    // The child runs as an ordinary user so that the unreadable file really cannot be opened.
    const testpic::ChildConditions user{.ordinaryUser = true};
    EXPECT_EQ(runProgram("--folder " + quoted(bad.string()) + " --out " + quoted(output().string()), &user), 1);
    for (const RefusedPicture& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (bad / c.file).string();
        const std::vector<std::string> lines = linesNaming(path);
        // Exactly one line per file checks that the file is named once; rfind at position 0 checks
        // that the line starts with the program name and the failure text.
        ASSERT_EQ(lines.size(), 1u) << errors;
        EXPECT_EQ(lines[0].rfind("trimora-convert: " + path + " の変換に失敗しました。: ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
        // A generic access-error text must not stand in for the real reason.
        EXPECT_EQ(lines[0].find("ファイルアクセスエラー"), std::string::npos) << lines[0];
    }
    // Read permission is given back so that the temporary folder can be removed.
    if (fs::exists(bad / "locked.bmp"))
        ::chmod((bad / "locked.bmp").c_str(), 0644);

    // A folder that is not there is named with the system's reason.
    const std::string missing = (dir.path() / "nowhere").string();
    EXPECT_EQ(runProgram("--folder " + quoted(missing) + " --out " + quoted(output().string())), 1);
    // A missing folder gives status 1 and one line with the system's reason, not a per-file
    // message.
    EXPECT_EQ(linesNaming(missing), std::vector<std::string>{"trimora-convert: " + missing + ": No such file or directory"})
        << errors;
}

TEST_F(TrimoraConvertTest, ConvertedFilesKeepTheProfileAndTheExifDataUnlessStripped)
{
    const std::vector<uint8_t> profile = testpic::adobeRgbProfile();
    if (profile.empty())
        GTEST_SKIP() << "no ICC profiles in /usr/share/color/icc/ghostscript";
    const fs::path camera = dir.path() / "camera";
    fs::create_directories(camera);
    const std::string picture = (camera / "shot.jpg").string();
    // The JPEG carries both an ICC profile and an Exif block, so each case can check what is kept.
    ASSERT_EQ(orvik::CJpgLoad().JpgSave(picture.c_str(), testpic::photoLike(120, 80, 4),
                                        {profile, testpic::sampleExifBlock(false, 6, 120, 80)}),
              0);
    // Width and height are the expected converted size, which the rewritten size fields must hold;
    // `kept` says whether the profile and the Exif data must survive.
    const struct {
        const char* args;
        const char* file;
        int width, height;
        bool kept;
    } cases[] = {
        {"--type 3 --scale 50", "shot.jpg", 60, 40, true},
        {"--type 5 --size 30x30", "shot.tif", 30, 20, true},
        {"--type 9 --rotate 90", "shot.png", 80, 120, true},
        {"--type 3 --strip-metadata", "shot.jpg", 120, 80, false},
        {"--type 9 --strip-metadata", "shot.png", 120, 80, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const std::string out = (dir.path() / "converted").string();
        fs::remove_all(out);
        ASSERT_EQ(runProgram(std::string(c.args) + " --out " + quoted(out) + " " + quoted(picture)), 0) << errors;
        const std::string path = out + "/" + c.file;
        // A TIFF output is checked through its own profile and Exif readers, where the size fields
        // are read as text.
        if (fs::path(path).extension() == ".tif") {
            EXPECT_TRUE(testpic::tiffProfile(path) == profile);
            const std::string values = testpic::tiffExifValues(path);
            EXPECT_NE(values.find("PixelXDimension=" + std::to_string(c.width) + "\nPixelYDimension="
                                  + std::to_string(c.height)),
                      std::string::npos)
                << values;
            continue;
        }
        const core::PictureMetadata back = fs::path(path).extension() == ".jpg" ? testpic::jpegMetadata(path)
                                                                                : testpic::pngMetadata(path);
        EXPECT_EQ(back.iccProfile == profile, c.kept);
        EXPECT_EQ(back.exif.empty(), !c.kept);
        if (c.kept) {
            // The three numbered tags are compared with 1 and with the converted size, so kept
            // Exif data has to be rewritten for the new picture rather than copied as it was.
            EXPECT_EQ(testpic::exifNumber(back.exif, 274), 1);
            EXPECT_EQ(testpic::exifNumber(back.exif, 40962), c.width);
            EXPECT_EQ(testpic::exifNumber(back.exif, 40963), c.height);
        }
    }

    // Converted into its own name, the picture keeps what it had.
    ASSERT_EQ(runProgram("--type 3 --scale 50 --overwrite always --out " + quoted(camera.string()) + " " + quoted(picture)),
              0)
        << errors;
    const core::PictureMetadata rewritten = testpic::jpegMetadata(picture);
    EXPECT_TRUE(rewritten.iccProfile == profile);
    EXPECT_EQ(testpic::exifNumber(rewritten.exif, 274), 1);
    EXPECT_EQ(testpic::exifNumber(rewritten.exif, 40962), 60);
}

TEST_F(TrimoraConvertTest, InterruptedRunKeepsCompleteFilesOnly)
{
    const fs::path many = dir.path() / "many";
    fs::create_directories(many);
    const core::Picture pic = testpic::photoLike(400, 300, 7);
    // Eighty pictures of 400×300 with sharpening keep the run going long enough for the interrupt
    // to arrive mid-run.
    for (int i = 0; i < 80; ++i) {
        std::ofstream file(many / ("p" + std::to_string(100 + i) + ".bmp"), std::ios::binary);
        file.write(reinterpret_cast<const char*>(pic.data()), std::streamsize(pic.size()));
    }
    // Ctrl+C as soon as the first file is there.
    const std::string script = quoted(TRIMORA_CONVERT_PATH) + " --type 3 --sharpen --folder " + quoted(many.string())
                               + " --out " + quoted(output().string()) + " 2>/dev/null & pid=$!; "
                               + "while [ -z \"$(ls " + quoted(output().string()) + ")\" ]; do sleep 0.02; done; "
                               + "kill -INT $pid; wait $pid; exit $?";
    // The script starts the program in the background and polls every 0.02 s until the output
    // folder has any entry, a temporary one included. It then sends SIGINT and exits with the
    // program's status.
    const int status = std::system(("sh -c " + quoted(script)).c_str());
    ASSERT_TRUE(WIFEXITED(status));
    const auto files = folderContents(output());
    // Stopped (130), unless the run was already at its end when the signal came.
    if (files.size() < 80)
        EXPECT_EQ(WEXITSTATUS(status), 130);
    core::CDibCtrl reader;
    // Every file that is left must be complete: it has no `.part-` name and loads at full width.
    for (const auto& [name, bytes] : files) {
        EXPECT_EQ(name.find(".part-"), std::string::npos) << name;
        const auto layout = core::inspectDib(reader.LoadPictureFile((output() / name).c_str(), 0));
        ASSERT_TRUE(layout) << name;
        EXPECT_EQ(layout->width, 400);
    }
}

} // namespace
} // namespace cuttest
