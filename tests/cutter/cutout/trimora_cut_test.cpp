// trimora-cut end to end: the built program run on a generated picture and layout file.
#include "core/dib.h"
#include "core/dib_ctrl.h"
#include "core/orvik32.h"
#include "core/png/png_load.h"
#include "core/png/grey_png_sources.h"
#include "core/png/record_builders.h"
#include "cutter/cutout/document_picture_writer.h"
#include "cutter/document/frame_info_file.h"
#include "cutter/document/trimora_doc.h"
#include "cutter/tools/trimora_cut/cut_options.h"
#include "cutter/tools/trimora_cut/ini_profile.h"
#include "cutter/damaged_pictures.h"
#include "cutter/own_output_cases.h"
#include "support/in_memory_profile.h"
#include "support/picture_builders.h"
#include "support/file_bytes.h"
#include "support/sample_metadata.h"
#include "support/scripted_prompter.h"
#include "support/child_run.h"
#include "support/shell_quote.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <thread>

namespace cuttest {
namespace {

namespace fs = std::filesystem;
using cutter::Rect;

using testpic::quoted;

// Returns the whole file as a byte string. A file that cannot be opened gives an empty string
// rather than an error.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> folderContents(const fs::path& folder)
{
    // The map is keyed by file name alone, so comparing two results compares both the set of names
    // and every file's bytes. Subfolders are not entered, and a missing folder makes
    // directory_iterator throw.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = readFile(entry.path());
    return files;
}

// One frame of a layout. Brace initialisers fill the fields in this order, so {rect, 3} sets only
// the type and {rect, 0, 0, 150} sets the magnification. base takes a bool such as type % 3 == 0
// as 0 or 1.
struct Frame {
    Rect rect;
    int type = 0, mode = 0, mag = 100, outW = 10, outH = 10, base = 0, sharp = 0;
};

class TrimoraCutTest : public ::testing::Test {
protected:
    // run points XDG_CONFIG_HOME at dir/config, so a test can place a settings file in this
    // folder, and the program's settings come only from inside the temporary folder.
    TrimoraCutTest() { fs::create_directories(dir.path() / "config" / "QM-KESTREL"); }

    // Runs the program with the arguments (in a child under the conditions, when given);
    // its exit status and standard error.
    int run(const std::string& args, const testpic::ChildConditions* conditions = nullptr)
    {
        // args go into a shell command as they are. Callers therefore quote paths with quoted and
        // may add redirections such as >/dev/null. Standard error always goes to dir/stderr and is
        // read back into errors once the run ends.
        const std::string command = testpic::sanitizerExitCodes() + "XDG_CONFIG_HOME="
                                    + quoted((dir.path() / "config").string()) + " " + quoted(TRIMORA_CUT_PATH) + " "
                                    + args + " 2>" + quoted(dir.file("stderr"));
        // The tests expect 0 for a clean run, 1 when frames or pictures failed, and 2 for
        // command-line mistakes.
        const int status = testpic::runCommand(command, conditions);
        errors = readFile(dir.file("stderr"));
        // Any sanitizer report in the errors fails the test, even when the status looks right.
        EXPECT_FALSE(testpic::hasSanitizerReport(errors)) << errors;
        return status;
    }

    // The lines of the errors that name the text.
    std::vector<std::string> linesNaming(const std::string& text) const { return testpic::linesContaining(errors, text); }

    // A layout file of the frames, stored by the document as the windowed program does.
    std::string layout(const std::string& name, const std::vector<Frame>& frames)
    {
        // The document is built with a scripted prompter, an in-memory profile and the document's
        // picture writer, so storing the layout asks nobody anything.
        testpic::ScriptedPrompter prompter;
        testpic::InMemoryProfile profile;
        cutter::DocumentPictureWriter writer;
        cutter::CTrimoraDoc doc(prompter, profile, writer);
        for (const Frame& f : frames) {
            // NewFrame gives the slot that GetFrame takes, and each Frame field is copied onto it.
            // Every frame gets the same background colour and an output rectangle of outW by outH
            // from the origin.
            cutter::WkFrame& w = doc.GetFrame(doc.NewFrame());
            w.rect = f.rect;
            w.outputType = f.type;
            w.outputMode = f.mode;
            w.magnification = f.mag;
            w.outputRect = {0, 0, f.outW, f.outH};
            w.baseRect = f.base;
            w.backgroundColour = core::rgb(10, 200, 30);
            w.sharpening = f.sharp;
        }
        const std::string path = dir.file(name);
        // The store must succeed. The path is returned for use with --layout; tests that rely on
        // the layout beside the picture ignore it.
        EXPECT_TRUE(cutter::StoreFrameInfo(doc, path));
        return path;
    }

    std::string bmpPicture(const std::string& name, int w, int h)
    {
        // The fixed seed 11 means every picture made here at one size has the same pixels. The
        // picture's bytes are written unchanged, and both the program and LoadPictureFile later
        // read the file as a BMP.
        const core::Picture pic = testpic::photoLike(w, h, 11);
        const std::string path = dir.file(name);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(pic.data()), std::streamsize(pic.size()));
        return path;
    }

    // Only builds a path: the folder is not made, and several tests leave making it to the
    // program.
    std::string outDir(const std::string& name) const { return (dir.path() / name).string(); }

    testpic::TempDir dir;
    std::string errors;
};

TEST_F(TrimoraCutTest, AnyNumberOfJobsWritesTheSameFilesAndFailuresSetTheStatus)
{
    const std::string picture = bmpPicture("page.bmp", 160, 120);
    std::vector<Frame> frames;
    for (int type = 0; type < 10; ++type)
        frames.push_back({{type * 9, type * 5, type * 9 + 60, type * 5 + 45}, type, type % 2, 50 + type * 20, 70, 40, type % 3 == 0, type % 2});
    // Frame 11 is a second type 0 frame, at 150 %. Frame 12, being type 3, would be f12.jpg; it
    // lies wholly outside the 160 x 120 picture and is the one failure.
    frames.push_back({{5, 5, 40, 30}, 0, 0, 150});
    frames.push_back({{500, 500, 520, 520}, 3});         // outside the picture
    const std::string wif = layout("page.wif", frames);

    // The names come from the pattern of the user's settings.
    std::ofstream(dir.path() / "config" / "QM-KESTREL" / "Trimora.conf") << "[MASTER]\nOUTPUTNAME=f$\n";
    // One job, the default (as many as the machine has cores) and three.
    const std::vector<std::pair<std::string, std::string>> runs = {{"1", "--jobs 1"}, {"default", ""}, {"3", "--jobs=3"}};
    for (const auto& [name, flag] : runs) {
        SCOPED_TRACE("jobs " + name);
        // Each run writes into a folder two levels deep that does not exist yet, so the program
        // must create it.
        const std::string out = outDir("out" + name + "/deeper");
        // The status is 1 because of frame 12, and the counts line reports 11 files written.
        EXPECT_EQ(run("--layout " + quoted(wif) + " --out " + quoted(out) + " " + flag + " " + quoted(picture)), 1);
        EXPECT_NE(errors.find(out + "/f12.jpg の切り出しに失敗しました。"), std::string::npos) << errors;
        EXPECT_NE(errors.find("11 written, 0 kept, 1 failed"), std::string::npos) << errors;
    }
    // All three job counts must give the same 11 names with the same bytes.
    const auto one = folderContents(outDir("out1/deeper"));
    EXPECT_EQ(one.size(), 11u);
    for (const char* name : {"default", "3"})
        EXPECT_TRUE(one == folderContents(outDir(std::string("out") + name + "/deeper")))
            << "the files of one job and " << name << " jobs differ";

    // The same picture stored as PNG (read straight into the picture's rows) cuts into
    // the same files, byte for byte, as the BMP read whole.
    const std::string png = dir.file("page.png");
    // PngSave returns 0 on success. The PNG is saved from the BMP as loaded, so both files hold
    // the same pixels.
    ASSERT_EQ(core::CPngLoad().PngSave(png.c_str(), core::CDibCtrl().LoadPictureFile(picture.c_str(), 0)), 0);
    EXPECT_EQ(run("--layout " + quoted(wif) + " --out " + quoted(outDir("outpng")) + " " + quoted(png)), 1);
    EXPECT_TRUE(one == folderContents(outDir("outpng"))) << "the files cut from the PNG differ";

    // The names follow the types: f1 (type 0) is BMP, f4 (type 3) JPEG, f6 (type 5) TIFF, f9 (type
    // 8) GIF and f10 (type 9) PNG.
    EXPECT_TRUE(one.count("f1.bmp") && one.count("f4.jpg") && one.count("f6.tif") && one.count("f9.gif") && one.count("f10.png"));

    // The program's file is the engine's: the first frame at 50 %.
    core::CDibCtrl dib;
    const core::Picture source = dib.LoadPictureFile(picture.c_str(), 0);
    // Frame 1 is the 60 x 45 rectangle at the origin at 50 %. The engine's crop scaled by 0.5 is
    // compared with the written file by colour, not byte for byte.
    const core::Picture expected = dib.ScalePicture(dib.CropPicture({0, 0, 60, 45}, source), 0.5);
    EXPECT_TRUE(testpic::sameColours(expected, dib.LoadPictureFile((outDir("out1/deeper") + "/f1.bmp").c_str(), 0)));

    // A pattern without a number gives every frame one name: the BMP frames 1, 2, 3
    // and 11 all write "same.bmp". Whatever the jobs the first of them stays, and the
    // others are name clashes, never written over it.
    for (const char* jobs : {"1", "4"}) {
        // Because of --overwrite always, no existing file can keep frames 2, 3 and 11 from
        // writing; only the run's own earlier file can.
        EXPECT_EQ(run("--layout " + quoted(wif) + " --pattern same --overwrite always --out "
                      + quoted(outDir(std::string("same") + jobs)) + " --jobs " + jobs + " " + quoted(picture)), 1);
        // The clash report names the file and both frames, for each of the later frames.
        const std::string same = outDir(std::string("same") + jobs) + "/same.bmp";
        for (const char* frame : {"2", "3", "11"})
            EXPECT_NE(errors.find(same + ": frame " + frame + " of page.bmp gives the same name as frame 1 of page.bmp"),
                      std::string::npos)
                << errors;
    }
    // One job and four jobs give the same folder, and its single same.bmp holds frame 1's picture.
    EXPECT_TRUE(folderContents(outDir("same1")) == folderContents(outDir("same4")));
    EXPECT_TRUE(testpic::sameColours(expected, dib.LoadPictureFile((outDir("same4") + "/same.bmp").c_str(), 0)));
}

TEST_F(TrimoraCutTest, SeveralPicturesWithTwoJobsWriteTheSameBytesAsWithOne)
{
    // Three pictures, BMP and PNG, each with its own layout beside it.
    std::vector<std::string> pictures;
    // frameCount sums the frames of the three layouts, 5, 5 and 4, and each frame gives one output
    // file.
    size_t frameCount = 0;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "page" + std::to_string(i);
        // Picture 1 is saved as a PNG; pictures 0 and 2 are BMPs 90 and 130 pixels wide.
        if (i == 1) {
            const std::string path = dir.file(name + ".png");
            ASSERT_EQ(core::CPngLoad().PngSave(path.c_str(), testpic::photoLike(100, 80, 5)), 0);
            pictures.push_back(path);
        } else {
            pictures.push_back(bmpPicture(name + ".bmp", 90 + 20 * i, 70));
        }
        std::vector<Frame> frames;
        // Picture i takes every second type from i. That gives 0, 2, 4, 6, 8 for the first
        // picture, the odd types 1 to 9 for the second, and 2, 4, 6, 8 for the third.
        for (int type = i; type < 10; type += 2) {
            frames.push_back({{type * 4, type * 3, type * 4 + 40, type * 3 + 30}, type, type % 2, 60 + type * 15,
                              50, 30, type % 3 == 0, (type + i) % 2});
        }
        frameCount += frames.size();
        // Each layout is stored as pageN.wif beside its picture and is not passed, so the program
        // must find it by the picture's name.
        layout(name + ".wif", frames);
    }
    std::string args;
    for (const std::string& picture : pictures)
        args += " " + quoted(picture);
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        // The status is 0 because every frame lies inside its picture.
        EXPECT_EQ(run("--out " + quoted(outDir(std::string("jobs") + jobs)) + " --jobs " + jobs + args), 0) << errors;
    }
    const auto one = folderContents(outDir("jobs1"));
    EXPECT_EQ(one.size(), frameCount);
    EXPECT_TRUE(one == folderContents(outDir("jobs2"))) << "the files of one and two jobs differ";
}

TEST_F(TrimoraCutTest, FramesCutWhileThePictureIsDecodedAreTheFramesOfOneJob)
{
    // Tall pictures, so that the decode is still going down them while the first frames
    // are cut; frames at the top, in the middle, on the last rows, past the bottom edge
    // and wholly below it, in every output type.
    const int w = 120, h = 700;
    std::vector<Frame> frames;
    for (int type = 0; type < 10; ++type) {
        // Frame tops go down by 70 rows per type, so frame 9 covers rows 630 to 670 of the 700.
        const int top = type * 70;
        frames.push_back({{type * 5, top, type * 5 + 50, top + 40}, type, type % 2, 60 + type * 10, 30, 20, type % 3 == 0, type % 2});
    }
    frames.push_back({{0, h - 30, w, h}, 4, 0, 100});       // the last rows
    frames.push_back({{10, h - 1, 90, h + 60}, 9, 0, 200}); // the last row, past the edge
    frames.push_back({{0, 0, w, h}, 1, 0, 25});             // everything
    frames.push_back({{0, h + 10, 40, h + 50}, 0});         // below the picture: fails
    const std::string wif = layout("tall.wif", frames);

    const core::Picture colour = testpic::photoLike(w, h, 7);
    const core::Picture grey = testpic::make(w, h, 8, testpic::greyPalette(), [](int x, int y) { return uint32_t((x * 5 + y) & 255); });
    struct Source {
        std::string path;
        bool written;
    };
    // Each save's result is kept and only asserted inside the loop, so a source that could not be
    // written fails under its own trace.
    const Source sources[] = {
        {dir.file("tall.png"), core::CPngLoad().PngSave(dir.file("tall.png").c_str(), colour) == 0},
        {dir.file("tall.jpg"), orvik::CJpgLoad().JpgSave(dir.file("tall.jpg").c_str(), colour) == 0},
        {dir.file("grey.jpeg"), orvik::CJpgLoad().JpgSave(dir.file("grey.jpeg").c_str(), grey) == 0},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(source.path);
        ASSERT_TRUE(source.written);
        std::map<std::string, std::string> one;
        for (const char* jobs : {"1", "2", "3"}) {
            SCOPED_TRACE(std::string("--jobs ") + jobs);
            // One folder per source and job count. The hash of the source path keeps the three
            // sources' folders apart.
            const std::string out = outDir("tall" + std::to_string(std::hash<std::string>{}(source.path)) + "_" + jobs);
            EXPECT_EQ(run("--layout " + quoted(wif) + " --out " + quoted(out) + " --jobs " + jobs + " " + quoted(source.path)), 1);
            // Of the 14 frames, the one wholly below the picture fails and the other 13 are
            // written.
            EXPECT_NE(errors.find("13 written, 0 kept, 1 failed"), std::string::npos) << errors;
            // The first run, with one job, fills the reference that the two-job and three-job runs
            // are compared with.
            if (one.empty())
                one = folderContents(out);
            else
                EXPECT_TRUE(one == folderContents(out)) << "the files differ from those of one job";
        }
        EXPECT_EQ(one.size(), 13u);
    }
}

TEST_F(TrimoraCutTest, OverwriteFlagAndPatternDecideTheFiles)
{
    const std::string picture = bmpPicture("scan.bmp", 80, 60);
    // Without --layout the layout beside the picture is used.
    layout("scan.wif", {{{0, 0, 20, 20}}, {{20, 20, 50, 50}}});
    const std::string out = outDir("o");
    fs::create_directories(out);
    // A file of the user's under the first frame's name. A run without --overwrite must keep it.
    std::ofstream(out + "/scan-1.bmp") << "mine";

    // With no --pattern, the files are named scan-1.bmp and scan-2.bmp. The existing one is kept
    // and counted as kept.
    EXPECT_EQ(run("--out " + quoted(out) + " " + quoted(picture)), 0) << errors;
    EXPECT_EQ(readFile(out + "/scan-1.bmp"), "mine");
    EXPECT_TRUE(fs::exists(out + "/scan-2.bmp"));
    EXPECT_NE(errors.find("1 written, 1 kept, 0 failed"), std::string::npos) << errors;

    // --overwrite always replaces the user's file.
    EXPECT_EQ(run("--overwrite always --out " + quoted(out) + " " + quoted(picture)), 0) << errors;
    EXPECT_NE(readFile(out + "/scan-1.bmp"), "mine");

    // The single quotes stop the shell from reading $( as command substitution. In the expected
    // names, %D becomes scan, and $(7,3,3) numbers frames 1 and 2 as 007 and 010.
    EXPECT_EQ(run("--pattern 'x_%D_$(7,3,3)' --out " + quoted(out) + " " + quoted(picture)), 0) << errors;
    EXPECT_TRUE(fs::exists(out + "/x_scan_007.bmp"));
    EXPECT_TRUE(fs::exists(out + "/x_scan_010.bmp"));
}

TEST_F(TrimoraCutTest, ARunNeverReplacesAFileItWrote)
{
    // Two pictures of one name in two folders give the same frame names.
    fs::create_directories(dir.path() / "x");
    fs::create_directories(dir.path() / "y");
    const std::string first = bmpPicture("x/a.bmp", 60, 40);
    // This seed differs from bmpPicture's, so the second picture's frame differs from the first's
    // and the file shows whose cut it holds.
    const core::Picture other = testpic::photoLike(60, 40, 3);
    const std::string second = dir.file("y/a.bmp");
    std::ofstream(second, std::ios::binary).write(reinterpret_cast<const char*>(other.data()), std::streamsize(other.size()));
    const std::string wif = layout("a.wif", {{{0, 0, 30, 20}}});
    const std::string reference = outDir("reference");
    // firstCut is the first picture's frame cut on its own. These are the bytes the clashing runs
    // are checked against.
    ASSERT_EQ(run("--layout " + quoted(wif) + " --out " + quoted(reference) + " " + quoted(first)), 0) << errors;
    const std::string firstCut = readFile(reference + "/a-1.bmp");

    // Each case gives an overwrite word, whether an old a-1.bmp is there at the start, and the
    // status, counts and clash report to expect. Two jobs let both pictures be cut at once.
    for (const OwnOutputCase& c : kOwnOutputCases) {
        SCOPED_TRACE(std::string(c.overwrite) + (c.oldFile ? ", old file" : ""));
        const std::string out = outDir(std::string("clash-") + c.overwrite + (c.oldFile ? "-old" : ""));
        fs::create_directories(out);
        if (c.oldFile)
            std::ofstream(out + "/a-1.bmp") << "old";
        EXPECT_EQ(run("--jobs 2 --overwrite " + std::string(c.overwrite) + " --layout " + quoted(wif) + " --out "
                      + quoted(out) + " " + quoted(first) + " " + quoted(second)),
                  c.status);
        EXPECT_NE(errors.find(c.counts), std::string::npos) << errors;
        const std::string clash = out + "/a-1.bmp: frame 1 of a.bmp gives the same name as frame 1 of a.bmp";
        EXPECT_EQ(errors.find(clash) != std::string::npos, c.clash) << errors;
        // The file stays the old one only when the run kept it without a clash. Otherwise it holds
        // the first picture's frame, and never the second's.
        EXPECT_EQ(readFile(out + "/a-1.bmp"), c.oldFile && !c.clash ? "old" : firstCut);
    }
}

TEST_F(TrimoraCutTest, GreyPngsAreCutAsImageMagickReadsThem)
{
    const std::vector<pngtest::GreySource> sources = pngtest::writeGreySources(dir.path().string());
    if (!pngtest::haveImageMagick())
        GTEST_SKIP() << "no ImageMagick to compare with";
    // One frame at 100 %: an 8-bit palette BMP, which keeps a grey picture's levels as
    // they are; with a transparent grey every frame is a PNG with alpha.
    const Rect frame{5, 3, 30, 20};
    // One frame of type 1 at the default 100 %.
    const std::string wif = layout("grey.wif", {{frame, 1}});
    for (const pngtest::GreySource& source : sources) {
        SCOPED_TRACE(source.name);
        const std::string out = outDir("grey-" + source.name);
        ASSERT_EQ(run("--layout " + quoted(wif) + " --out " + quoted(out) + " " + quoted(source.path)), 0) << errors;
        // Exactly one line on standard error, the counts, so no grey PNG may cause a warning.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << "nothing to say but the counts: " << errors;
        // Drops the four-character .png from the source name and adds the frame number.
        const std::string base = source.name.substr(0, source.name.size() - 4) + "-1";
        // A transparent source gives a PNG and any other a BMP, as OutputExtension does when alpha
        // is kept.
        const std::string file = out + "/" + base + (source.transparent ? ".png" : ".bmp");
        EXPECT_TRUE(pngtest::readsAsTheSource(source, file, dir.path().string(), frame.left, frame.top,
                                              frame.width(), frame.height()));
    }
}

TEST_F(TrimoraCutTest, EveryMessageNamesItsPictureOnceAndSaysWhy)
{
    const std::string wif = layout("any.wif", {{{0, 0, 30, 20}}});
    std::vector<RefusedPicture> cases = writeDamagedPictures(dir.path());
    // A picture that does not exist. The system's reason must follow the program's own text.
    cases.push_back({"gone.jpg", "ﾌｧｲﾙが見つかりません｡: No such file or directory"});
    std::string pictures;
    for (const RefusedPicture& c : cases)
        pictures += " " + quoted(dir.file(c.file));
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        // The status is 1 because no picture could be cut, and every case counts as one picture
        // not cut.
        EXPECT_EQ(run("--jobs " + std::string(jobs) + " --layout " + quoted(wif) + " --out " + quoted(outDir("o"))
                      + pictures),
                  1);
        EXPECT_NE(errors.find("0 written, 0 kept, 0 failed, 4 picture(s) not cut"), std::string::npos) << errors;
        for (const RefusedPicture& c : cases) {
            SCOPED_TRACE(c.file);
            const std::string path = dir.file(c.file);
            // With either job count, each picture's path must appear on exactly one line. That
            // line begins with the program name and the common text, holds the case's own reason,
            // and lacks the generic access-error text.
            const std::vector<std::string> lines = linesNaming(path);
            ASSERT_EQ(lines.size(), 1u) << errors;
            EXPECT_EQ(lines[0].rfind("trimora-cut: " + path + ": the picture could not be opened: ", 0), 0u) << lines[0];
            EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
            EXPECT_EQ(lines[0].find("ファイルアクセスエラー"), std::string::npos) << lines[0];
        }
    }

    // A frame that cannot be written says why: a disk with room for the messages, not for
    // the frame.
    const std::string picture = bmpPicture("page.bmp", 120, 90);
    const std::string whole = layout("whole.wif", {{{0, 0, 120, 90}}});
    // The limit leaves room for the messages but not for the 120 x 90 frame. With no kill at the
    // limit, the write fails and the system's File too large follows the failure text.
    const testpic::ChildConditions fullDisk{.fileSizeLimit = 4096};
    EXPECT_EQ(run("--layout " + quoted(whole) + " --out " + quoted(outDir("full")) + " " + quoted(picture), &fullDisk), 1);
    const std::string frame = outDir("full") + "/page-1.bmp";
    EXPECT_EQ(linesNaming(frame),
              std::vector<std::string>{"trimora-cut: " + frame + " の切り出しに失敗しました。: File too large"})
        << errors;
}

TEST_F(TrimoraCutTest, AlphaFlagAnswersTheDocumentsQuestions)
{
    // A 40 x 30 PNG record with alpha, saved as the picture; PngSaveRecord returns 0 on success.
    const core::PngRecord record = pngtest::makeRecord(40, 30, 32, true, [](int x, int y) {
        return uint32_t(x * 6) << 24 | uint32_t(x * 5) << 16 | uint32_t(y * 7) << 8 | 0x40u;
    });
    const std::string picture = dir.file("a.png");
    core::CPngLoad png;
    ASSERT_EQ(png.PngSaveRecord(picture.c_str(), record), 0);
    // One frame of type 3. Its file is a JPEG unless alpha is kept, in which case it is a PNG.
    const std::string wif = layout("a.wif", {{{0, 0, 20, 20}, 3}});
    struct Case {
        const char* flag;
        const char* file;
        bool alpha;
    };
    // With no flag and with --alpha keep, the alpha is kept and a PNG is written; drop and a
    // background colour both write a JPEG.
    for (const Case& c : {Case{"", "a-1.png", true}, Case{"--alpha keep", "a-1.png", true},
                          Case{"--alpha drop", "a-1.jpg", false}, Case{"--alpha FF8000", "a-1.jpg", false}}) {
        SCOPED_TRACE(c.flag);
        // The folder name comes from the flag's hash, since the flag holds spaces; the empty flag
        // gets a hash too.
        const std::string out = outDir(std::string("alpha") + std::to_string(std::hash<std::string>{}(c.flag)));
        EXPECT_EQ(run(std::string(c.flag) + " --out " + quoted(out) + " " + quoted(picture)), 0) << errors;
        ASSERT_TRUE(fs::exists(out + "/" + c.file)) << errors;
        if (c.alpha) {
            core::CPngLoad back;
            // PngOpen gives a positive result on success, and the record read back must carry
            // alpha.
            ASSERT_GT(back.PngOpen((out + "/" + c.file).c_str()), 0);
            EXPECT_EQ(back.GetRecord()->alpha(), 1);
        }
    }
    // Blending over orange leaves the transparent corner orange-ish, dropping it black-ish.
    core::CDibCtrl dib;
    const core::Picture blended = dib.LoadPictureFile((outDir(std::string("alpha") + std::to_string(std::hash<std::string>{}("--alpha FF8000"))) + "/a-1.jpg").c_str(), 0);
    // Red above 0xE0 at the corner shows the orange background came through the blend.
    EXPECT_GT(testpic::colourAt(blended, 0, 0) >> 16, 0xE0u) << "red of the orange background";
}

TEST_F(TrimoraCutTest, FramesKeepTheProfileAndTheExifDataUnlessStripped)
{
    const std::vector<uint8_t> profile = testpic::adobeRgbProfile();
    if (profile.empty())
        GTEST_SKIP() << "no ICC profiles in /usr/share/color/icc/ghostscript";
    // A camera picture in Adobe RGB, turned by its EXIF orientation.
    const std::string picture = dir.file("camera.jpg");
    // A JPEG carrying the profile and an EXIF block made for a 120 x 90 picture.
    ASSERT_EQ(orvik::CJpgLoad().JpgSave(picture.c_str(), testpic::photoLike(120, 90, 3),
                                        {profile, testpic::sampleExifBlock(true, 6, 120, 90)}),
              0);
    struct Output {
        const char* name;
        int width, height;
        bool colour; // grey files drop the RGB profile
        bool holdsMetadata;
    };
    // The expected sizes follow the layout below. Frame 1 is 60 x 40 at 50 %, which gives 30 x 20.
    // Frames 3 and 4 use mode 1 with a 40 x 30 output. Frame 5 is 50 x 40 at 100 %. The BMP and
    // GIF files are expected to hold no metadata.
    const std::vector<Output> outputs = {
        {"f1.jpg", 30, 20, true, true},  {"f2.jpg", 40, 30, false, true}, {"f3.tif", 40, 30, true, true},
        {"f4.tif", 40, 30, false, true}, {"f5.png", 50, 40, true, true},  {"f6.bmp", 20, 20, true, false},
        {"f7.gif", 20, 20, true, false},
    };
    layout("camera.wif", {{{0, 0, 60, 40}, 3, 0, 50},
                          {{10, 10, 50, 40}, 4},
                          {{0, 0, 80, 60}, 5, 1, 100, 40, 30},
                          {{0, 0, 80, 60}, 6, 1, 100, 40, 30},
                          {{20, 20, 70, 60}, 9},
                          {{0, 0, 20, 20}, 0},
                          {{0, 0, 20, 20}, 8}});
    // One run keeps the metadata and one uses --strip-metadata, into two folders. In both, the
    // layout beside the picture is found by its name.
    for (const bool strip : {false, true}) {
        const std::string out = outDir(strip ? "stripped" : "kept");
        ASSERT_EQ(run(std::string(strip ? "--strip-metadata " : "") + "--pattern 'f$' --out " + quoted(out) + " "
                      + quoted(picture)),
                  0)
            << errors;
        for (const Output& o : outputs) {
            SCOPED_TRACE(std::string(o.name) + (strip ? " stripped" : " kept"));
            const std::string path = out + "/" + o.name;
            const std::string extension = fs::path(path).extension().string();
            const std::vector<uint8_t> fileBytes = testpic::readFileBytes(path);
            ASSERT_FALSE(fileBytes.empty());
            const bool expectAny = o.holdsMetadata && !strip;
            // TIFF files are read with their own helpers: one for the profile, and one for the
            // EXIF pixel dimensions as lines of text.
            if (extension == ".tif") {
                EXPECT_EQ(testpic::tiffProfile(path) == profile, expectAny && o.colour);
                const std::string values = testpic::tiffExifValues(path);
                EXPECT_EQ(values.find("PixelXDimension=" + std::to_string(o.width) + "\nPixelYDimension="
                                      + std::to_string(o.height) + "\n")
                              != std::string::npos,
                          expectAny)
                    << values;
                continue;
            }
            // BMP and GIF files get empty metadata, which fits expectAny being false for them.
            const core::PictureMetadata back =
                extension == ".jpg" ? testpic::jpegMetadata(path)
                : extension == ".png" ? testpic::pngMetadata(path) : core::PictureMetadata{};
            EXPECT_EQ(back.iccProfile == profile, expectAny && o.colour);
            if (!expectAny) {
                EXPECT_TRUE(back.exif.empty());
                continue;
            }
            // In every kept file, tag 274 must read 1, and tags 40962 and 40963 must give the
            // frame's own width and height rather than the camera picture's.
            EXPECT_EQ(testpic::exifNumber(back.exif, 274), 1);
            EXPECT_EQ(testpic::exifNumber(back.exif, 40962), o.width);
            EXPECT_EQ(testpic::exifNumber(back.exif, 40963), o.height);
        }
    }
}

TEST_F(TrimoraCutTest, NamesThatAreNoUtf8AreCutUnderTheirOwnBytes)
{
    // The picture, its layout beside it and the output folder named as older systems and
    // Windows shares write names (Latin-1).
    const std::string picture = bmpPicture("latin\xe9.bmp", 80, 60);
    layout("latin\xe9.wif", {{{0, 0, 20, 20}}, {{20, 20, 50, 50}, 9}});
    const std::string out = outDir("out\xe9");
    EXPECT_EQ(run("--out " + quoted(out) + " " + quoted(picture)), 0) << errors;
    const auto files = folderContents(out);
    std::set<std::string> names;
    for (const auto& [name, bytes] : files)
        names.insert(name);
    // Both output names keep the byte as it is. Frame 2 has type 9, so it is a PNG.
    EXPECT_EQ(names, (std::set<std::string>{"latin\xe9-1.bmp", "latin\xe9-2.png"}));
}

// Runs the program in a child of its own for the test to kill, through the shell for the
// sanitizers' options; its process id.
pid_t startCut(const std::string& args)
{
    // exec makes the shell replace itself with the program. The returned pid is then the program's
    // own, so SIGKILL reaches the program and not the shell. Standard error is thrown away.
    const std::string command = testpic::sanitizerExitCodes() + "exec " + quoted(TRIMORA_CUT_PATH) + " " + args +
                                " 2>/dev/null";
    const pid_t child = ::fork();
    // The child only runs execl. If execl returns, _exit(127) ends the child without running the
    // test process's exit handlers.
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

TEST_F(TrimoraCutTest, ARunThatDiesAtAnyMomentLeavesOldFilesOrWholeNewOnesAndNoPartFiles)
{
    // Large frames in every output type, so that each file takes a while to write.
    const std::string picture = bmpPicture("big.bmp", 700, 500);
    std::vector<Frame> frames;
    for (int type = 0; type < 10; ++type)
        frames.push_back({{type * 10, type * 8, 600 + type * 10, 420 + type * 8}, type});
    layout("big.wif", frames);
    const auto start = std::chrono::steady_clock::now();
    // The undisturbed run is timed, and its folder is kept as the reference for every file's whole
    // bytes.
    ASSERT_EQ(run("--jobs 2 --out " + quoted(outDir("whole")) + " " + quoted(picture)), 0) << errors;
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    const auto reference = folderContents(outDir("whole"));
    ASSERT_EQ(reference.size(), 10u);

    // Every round starts from a folder of older files of the same names, which the run
    // replaces; whatever moment it dies at, each is the old file or the whole new one.
    const auto check = [&](const std::string& out) {
        // A file present may be either old or wholly new. A file with any other name, such as a
        // part file, fails the check.
        for (const auto& [name, bytes] : folderContents(out)) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(reference.count(name)) << "a file that is no output was left";
            EXPECT_TRUE(bytes == "old" || bytes == reference.at(name)) << "half a file";
        }
    };
    const auto oldFiles = [&](const std::string& out) {
        fs::create_directories(out);
        // Writes the text old under every output name, so each replacement can be told apart from
        // what it replaced.
        for (const auto& [name, bytes] : reference)
            std::ofstream(out + "/" + name) << "old";
    };
    // A full disk: the file-size limit ends the program at its first large write.
    const testpic::ChildConditions killedAtLimit{.fileSizeLimit = 64 * 512, .killedAtLimit = true};
    const std::string full = outDir("full");
    oldFiles(full);
    EXPECT_NE(run("--overwrite always --out " + quoted(full) + " " + quoted(picture), &killedAtLimit), 0);
    check(full);

    // A fixed seed, so the kill moments are the same on every run of the test.
    std::mt19937 random(7);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string out = outDir("killed" + std::to_string(round));
        oldFiles(out);
        const pid_t child = startCut("--jobs 2 --overwrite always --out " + quoted(out) + " " + quoted(picture));
        // Waits a random time from 0 up to the whole run's duration, then kills the program
        // outright. waitpid reaps it before the folder is checked.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (whole.count() + 1)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        check(out);
    }
}

TEST_F(TrimoraCutTest, CommandLineMistakesAndHelp)
{
    // The redirection reaches the shell and keeps the help text out of the test's output.
    EXPECT_EQ(run("--help >/dev/null"), 0);
    // Status 2 for each command-line mistake: no picture, zero jobs, an unknown overwrite or alpha
    // word, and a pattern with %X.
    EXPECT_EQ(run(""), 2);
    EXPECT_NE(errors.find("no picture given"), std::string::npos);
    EXPECT_EQ(run("--jobs 0 x.bmp"), 2);
    EXPECT_EQ(run("--overwrite sometimes x.bmp"), 2);
    EXPECT_EQ(run("--alpha purple x.bmp"), 2);
    EXPECT_EQ(run("--pattern '%X' x.bmp"), 2);
    // A missing picture is not a command-line mistake: it gives status 1 and the
    // could-not-be-opened text.
    EXPECT_EQ(run("--out " + quoted(outDir("o")) + " " + quoted(dir.file("missing.bmp"))), 1);
    EXPECT_NE(errors.find("could not be opened"), std::string::npos) << errors;
}

TEST(CutOptions, JobsDefaultToTheNumberOfCores)
{
    struct Case {
        std::vector<std::string> args;
        int cores, jobs;
    };
    // Zero cores gives one job, and asking for 100 jobs on two cores gives 8.
    const Case cases[] = {
        {{"a.png"}, 6, 6},
        {{"a.png"}, 0, 1},   // the machine could not tell
        {{"--jobs", "3", "a.png"}, 6, 3},
        {{"--jobs=1", "a.png"}, 6, 1},
        {{"--jobs", "100", "a.png"}, 2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args) + " on " + std::to_string(c.cores) + " cores");
        // The number of cores is passed in, so the default can be checked without the machine's
        // own count.
        const trimora_cut::ParseResult parsed = trimora_cut::parseCutOptions(c.args, c.cores);
        EXPECT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.options.jobs, c.jobs);
    }
}

TEST(IniProfile, ReadsTheSettingsFileWithItsQuotingAndEscapes)
{
    trimora_cut::IniProfile profile;
    profile.parse("[MASTER]\r\nOUTPUTMAG=150\r\nOUTPUTNAME=\"\\x753b\\x50cf-$(1,2,3)\"\r\n"
                  "BAD=12x\n[Settings]\nMIRUNEROOT = /tmp/\\\"q\\\"\\\\\nWRAPPED=@String(12)\n"
                  // A path whose name is no UTF-8, as the windowed program stores it.
                  "LATIN=@ByteArray(/tmp/latin\\xe9\\x61.jpg)\n");
    EXPECT_EQ(profile.readInt("MASTER", "OUTPUTMAG", 100), 150);
    EXPECT_EQ(profile.readString("MASTER", "OUTPUTNAME", ""), "画像-$(1,2,3)");
    // A value that is not a whole number falls back to the default, just as a missing key does.
    EXPECT_EQ(profile.readInt("MASTER", "BAD", 7), 7);
    EXPECT_EQ(profile.readInt("MASTER", "MISSING", 7), 7);
    // The spaces around = are dropped, and the escapes give /tmp/"q"\.
    EXPECT_EQ(profile.readString("Settings", "MIRUNEROOT", ""), "/tmp/\"q\"\\");
    EXPECT_EQ(profile.readString("Settings", "WRAPPED", ""), "12");
    // The literal is split in two because a hex escape runs on over any hex digits, so \xe9a would
    // be one escape. The byte stays a lone 0xE9, and \x61 gives a.
    EXPECT_EQ(profile.readString("Settings", "LATIN", ""), "/tmp/latin\xe9" "a.jpg");
    EXPECT_EQ(profile.readString("MASTER", "MIRUNEROOT", "none"), "none") << "keys belong to their section";
}

} // namespace
} // namespace cuttest
