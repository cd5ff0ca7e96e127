// Batch processing: the stored list, the drop rule and runs over real pictures.
#include "core/orvik32.h"
#include "core/png/png_load.h"
#include "cutter/cutout/cut_out_engine.h"
#include "cutter/cutout/document_picture_writer.h"
#include "cutter/document/frame_info_file.h"
#include "cutter/document/trimora_doc.h"
#include "cutter/tools/batch/batch_drop.h"
#include "cutter/tools/batch/batch_run.h"
#include "cutter/tools/batch/batch_settings.h"
#include "cutter/tools/batch/batch_texts.h"
#include "support/file_bytes.h"
#include "support/in_memory_profile.h"
#include "support/picture_builders.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

namespace cuttest {
namespace {

namespace fs = std::filesystem;
using testpic::Texts;

// Accepted extensions in the cases are jpg, tif, bmp and psd in any letter case. png, gif and jpeg
// are refused, a dot in a folder name is not taken as an extension, and only the last extension
// counts, so h.jpg.txt is refused.
TEST(BatchDrop, ExtensionRule)
{
    const std::pair<const char*, bool> cases[] = {
        {"/p/a.jpg", true}, {"/p/A.JPG", true}, {"/p/b.Tif", true}, {"/p/c.bmp", true}, {"/p/d.psd", true},
        {"/p/e.png", false}, {"/p/f.gif", false}, {"/p/noext", false}, {"/p.jpg/noext", false},
        {"/p/g.jpeg", false}, {"/p/h.jpg.txt", false},
    };
    for (const auto& [path, accepted] : cases)
        EXPECT_EQ(cutter::IsBatchPicture(path), accepted) << path;
}

TEST(BatchList, StoredListReloadsWithoutDeletedFiles)
{
    testpic::TempDir dir;
    testpic::InMemoryProfile profile;
    // Each listed file must exist on disk, because the reload keeps only the entries its predicate
    // accepts.
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        std::ofstream(dir.file(name)) << "x";
    cutter::writeBatchList(profile, {{dir.file("a.jpg"), 1}, {dir.file("b.jpg"), 2}, {dir.file("c.jpg"), 0}});
    // Removing b.jpg after the list is stored is what the reload must notice: readBatchList asks
    // fileExists about each stored path and drops the failures, keeping the order and marks of the
    // rest.
    fs::remove(dir.file("b.jpg"));
    const auto entries = cutter::readBatchList(profile, cutter::fileExists);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].path, dir.file("a.jpg"));
    EXPECT_EQ(entries[0].mark, 1);
    EXPECT_EQ(entries[1].path, dir.file("c.jpg"));
    EXPECT_EQ(entries[1].mark, 0);
}

// The window's part played by the real document and the cut-out engine.
class HeadlessHost : public cutter::BatchHost {
public:
    // m_doc is built from a reference to m_writer, which works because m_writer is declared before
    // m_doc and so is constructed first; reordering the private fields would hand the document an
    // unconstructed writer.
    HeadlessHost(testpic::ScriptedPrompter& prompter, testpic::InMemoryProfile& profile)
        : m_doc(prompter, profile, m_writer), m_engine(prompter)
    {
    }
    cutter::CTrimoraDoc& document() override { return m_doc; }
    bool openPicture(const std::string& path, std::unique_ptr<cutter::ReadAheadPicture> ahead) override
    {
        // The path and whether a read-ahead came with it are recorded before beforeOpen and
        // ignoreReadAhead act, so these vectors show what RunBatch passed, not what the document
        // used.
        opened.push_back(path);
        readAheadGiven.push_back(ahead != nullptr);
        if (beforeOpen)
            beforeOpen(path);
        // Dropping the read-ahead makes OnOpenDocument read the file from disk, which gives the
        // reference output that read-ahead runs are compared with.
        if (ignoreReadAhead)
            ahead.reset();
        return m_doc.OnOpenDocument(path, std::move(ahead));
    }
    cutter::BatchCutOut cutOutFrames(std::string_view folder, cutter::OverwriteMode mode,
                                     cutter::RunOutputs& written) override
    {
        // The run must switch batch mode on before it asks for cut-outs; if it has not, the test
        // fails here.
        EXPECT_TRUE(m_doc.batchMode());
        // The false and empty arguments are the same on every call. The engine writes into the
        // run's outputs through the pointer, and its failedFrames count goes back with the
        // completion flag.
        const bool completed = m_engine.CutOutFrames(m_doc, folder, mode, false, {}, &written);
        return {completed, m_engine.failedFrames()};
    }
    void setBatchMode(bool on) override
    {
        m_doc.setBatchMode(on);
        // Every switch is kept in order, so a run that turns batch mode on once and off once
        // leaves {true, false}.
        modes.push_back(on);
    }
    std::vector<std::string> opened;
    std::vector<bool> readAheadGiven;
    std::vector<bool> modes;
    // Runs before each open; the open reads every file itself when ignoreReadAhead is set.
    std::function<void(const std::string&)> beforeOpen;
    bool ignoreReadAhead = false;

private:
    cutter::DocumentPictureWriter m_writer;
    cutter::CTrimoraDoc m_doc;
    cutter::CutOutEngine m_engine;
};

class BatchRunTest : public ::testing::Test {
protected:
    BatchRunTest()
    {
        for (const char* name : {"one.bmp", "two.bmp", "three.bmp"}) {
            // Seeding with the second letter of each name gives the three pictures different
            // pixels, so outputs can be traced to their sources.
            const core::Picture pic = testpic::photoLike(40, 30, uint32_t(name[1]));
            std::ofstream file(dir.file(name), std::ios::binary);
            // The picture's bytes are written unchanged under a .bmp name, the same way the
            // conversion fixture writes its BMP sources.
            file.write(reinterpret_cast<const char*>(pic.data()), std::streamsize(pic.size()));
        }
        // A layout of two frames, stored by a document as the window does.
        testpic::ScriptedPrompter p;
        testpic::InMemoryProfile prof;
        cutter::DocumentPictureWriter writer;
        // A separate prompter, profile and writer keep this document apart from the fixture's own
        // profile, which is the one the runs read.
        cutter::CTrimoraDoc doc(p, prof, writer);
        for (const cutter::Rect r : {cutter::Rect{0, 0, 20, 15}, cutter::Rect{10, 10, 40, 30}})
            doc.GetFrame(doc.NewFrame()).rect = r;
        // With two frames in the layout, every run writes two files for each listed picture,
        // numbered -1 and -2.
        EXPECT_TRUE(cutter::StoreFrameInfo(doc, dir.file("layout.wif")));

        cutter::BatchSettings settings;
        settings.frameInfoFile = dir.file("layout.wif");
        // out/deep does not exist yet, so a run first asks whether to create it; the question
        // names only the last folder, deep.
        settings.outFolder = (dir.path() / "out" / "deep").string();
        cutter::writeBatchSettings(profile, settings);
        // three.bmp is written but left off the list, so no run here cuts it.
        cutter::writeBatchList(profile, {{dir.file("one.bmp"), 2}, {dir.file("two.bmp"), 2}});
    }

    std::set<std::string> written() const
    {
        std::set<std::string> names;
        // directory_iterator throws if the output folder was never made, so call this only after a
        // run that created it.
        for (const auto& e : fs::directory_iterator(dir.path() / "out" / "deep"))
            names.insert(e.path().filename().string());
        return names;
    }

    testpic::TempDir dir;
    testpic::ScriptedPrompter prompter;
    testpic::InMemoryProfile profile;
};

TEST_F(BatchRunTest, RunsEveryPictureCreatesTheFolderAndMarksTheEntries)
{
    HeadlessHost host(prompter, profile);
    // One answer is enough because the folder question is the only question this run asks; the
    // finish message needs no answer.
    prompter.answerYesNo(true);  // create the missing folder
    EXPECT_EQ(cutter::RunBatch(host, profile, prompter), cutter::BatchOutcome::Finished);
    EXPECT_EQ(prompter.shown(), (Texts{cutter::batch_text::createFolderQuestion("deep"), "バッチ処理終了"}));
    // The end of the run is news, not a warning.
    EXPECT_EQ(prompter.informed(), Texts{"バッチ処理終了"});
    // Each output name is the picture's stem, a dash and the frame number: 2 pictures times 2
    // frames gives these 4 files.
    EXPECT_EQ(written(), (std::set<std::string>{"one-1.bmp", "one-2.bmp", "two-1.bmp", "two-2.bmp"}));
    EXPECT_EQ(host.modes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(host.document().batchMode());
    EXPECT_FALSE(host.document().hasPicture());
    // After a finished run, both entries are stored with the processed mark.
    const auto entries = cutter::readBatchList(profile, cutter::fileExists);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].mark, cutter::kMarkProcessed);
    EXPECT_EQ(entries[1].mark, cutter::kMarkProcessed);
}

TEST_F(BatchRunTest, WaysOutBeforeTheEnd)
{
    {
        // The three blocks share one prompter and profile, so each changes only the settings it
        // needs on top of what the block before left.
        SCOPED_TRACE("the folder is declined");
        HeadlessHost host(prompter, profile);
        // Declining stops the run before any picture is opened and before batch mode is turned on.
        prompter.answerYesNo(false);
        EXPECT_EQ(cutter::RunBatch(host, profile, prompter), cutter::BatchOutcome::NoFolder);
        EXPECT_TRUE(host.opened.empty());
        EXPECT_FALSE(fs::exists(dir.path() / "out"));
        EXPECT_FALSE(host.document().batchMode());
    }
    {
        SCOPED_TRACE("the folder cannot be made");
        prompter.clearShown();
        // A regular file named file stands where a folder would have to be made, so creating
        // file/sub fails and the system's error text is added after a line break.
        std::ofstream(dir.file("file")) << "x";
        cutter::BatchSettings settings = cutter::readBatchSettings(profile);
        settings.outFolder = dir.file("file") + "/sub";
        cutter::writeBatchSettings(profile, settings);
        HeadlessHost host(prompter, profile);
        prompter.answerYesNo(true);
        EXPECT_EQ(cutter::RunBatch(host, profile, prompter), cutter::BatchOutcome::NoFolder);
        EXPECT_EQ(prompter.shown().back(), cutter::batch_text::cannotCreateFolder(settings.outFolder) + "\nNot a directory");
    }
    {
        SCOPED_TRACE("no frame in the frame info file");
        prompter.clearShown();
        cutter::BatchSettings settings = cutter::readBatchSettings(profile);
        // The output folder now exists, so no question is asked and no answer is queued; the
        // missing frame info file is what fails, with the system text for a missing file.
        settings.outFolder = dir.path().string();
        settings.frameInfoFile = dir.file("missing.wif");
        cutter::writeBatchSettings(profile, settings);
        HeadlessHost host(prompter, profile);
        EXPECT_EQ(cutter::RunBatch(host, profile, prompter), cutter::BatchOutcome::NoFrameInfo);
        EXPECT_EQ(prompter.shown().back(), std::string(cutter::batch_text::kNoFrameInfo) + "\nNo such file or directory");
        // The first picture is already open when the missing frame info is found; the failed run
        // leaves it open but still turns batch mode off.
        EXPECT_TRUE(host.document().hasPicture()) << "the picture stays open";
        EXPECT_FALSE(host.document().batchMode());
        EXPECT_EQ(cutter::readBatchList(profile, cutter::fileExists)[0].mark, cutter::kMarkPending);
    }
}

// The files of a folder, by name, with their bytes.
std::map<std::string, std::string> filesIn(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder)) {
        std::ifstream in(e.path(), std::ios::binary);
        // istreambuf_iterator reads the whole file in binary mode, so every byte is kept, zeros
        // included.
        files[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
}

TEST_F(BatchRunTest, TheNextPictureIsReadAheadOnceAndCutToTheSameFiles)
{
    // A PNG and a JPEG beside the BMP files: each type takes its own way in.
    const core::Picture pic = testpic::photoLike(40, 30, 7);
    // Both saves return 0 on success. The PNG and the JPEG reach the document through their own
    // loaders, unlike the BMP files.
    ASSERT_EQ(core::CPngLoad().PngSave(dir.file("four.png").c_str(), pic), 0);
    ASSERT_EQ(orvik::CJpgLoad().JpgSave(dir.file("five.jpg").c_str(), pic), 0);
    std::vector<cutter::BatchEntry> list;
    for (const char* name : {"one.bmp", "two.bmp", "four.png", "five.jpg"})
        list.push_back({dir.file(name), cutter::kMarkPending});
    cutter::writeBatchList(profile, list);
    // The settings are read once. runInto changes only the output folder and stores the settings
    // again before each run, creating the folder first so no question is asked.
    cutter::BatchSettings settings = cutter::readBatchSettings(profile);
    auto runInto = [&](const std::string& folder, HeadlessHost& host) {
        fs::create_directories(dir.path() / folder);
        settings.outFolder = (dir.path() / folder).string();
        cutter::writeBatchSettings(profile, settings);
        EXPECT_EQ(cutter::RunBatch(host, profile, prompter), cutter::BatchOutcome::Finished);
    };

    HeadlessHost reading(prompter, profile);
    // This host throws every read-ahead away, so its run reads each file when it opens it and
    // serves as the reference.
    reading.ignoreReadAhead = true;
    runInto("read", reading);

    // Once it has been read ahead, two.bmp gets other pixels behind the same size and
    // time: its cut-outs show whether its open read the file again.
    HeadlessHost ahead(prompter, profile);
    // The rewrite happens just before two.bmp is opened, which is after the run has already read
    // it ahead while one.bmp was being cut.
    ahead.beforeOpen = [&](const std::string& path) {
        if (path != dir.file("two.bmp"))
            return;
        const core::Picture other = testpic::photoLike(40, 30, 99);
        ASSERT_TRUE(testpic::rewriteKeepingStamp(path, {other.bytes().begin(), other.bytes().end()}));
    };
    runInto("ahead", ahead);

    // The first picture is opened without a read-ahead; every later one arrives with the copy read
    // during the picture before it.
    EXPECT_EQ(ahead.readAheadGiven, (std::vector<bool>{false, true, true, true}));
    const auto read = filesIn(dir.path() / "read");
    // Four pictures with two frames each make eight files.
    EXPECT_EQ(read.size(), 8u);
    // Equal bytes show that two.bmp's open used the copy read ahead before the rewrite and did not
    // read the changed file again.
    EXPECT_EQ(filesIn(dir.path() / "ahead"), read) << "the same files, byte for byte";
    const std::string finished(cutter::batch_text::kFinished);
    // Each of the two runs shows only its finish message, once.
    EXPECT_EQ(prompter.shown(), (Texts{finished, finished}));
}

TEST_F(BatchRunTest, ARunNeverReplacesAFileItWrote)
{
    // A second picture named one.bmp, in another folder, gives the same frame names.
    fs::create_directories(dir.path() / "again");
    const core::Picture other = testpic::photoLike(40, 30, 77);
    // This picture has the same size as the first one.bmp but other pixels, so the surviving files
    // can be traced to their source.
    std::ofstream(dir.path() / "again" / "one.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(other.data()), std::streamsize(other.size()));
    cutter::writeBatchList(profile, {{dir.file("one.bmp"), cutter::kMarkPending},
                                     {(dir.path() / "again" / "one.bmp").string(), cutter::kMarkPending}});
    HeadlessHost host(prompter, profile);
    prompter.answerYesNo(true);  // create the missing folder
    // The clashes of frame 1 and then frame 2 of the second picture each ask whether to go on, and
    // each is answered yes.
    prompter.answerYesNo(true).answerYesNo(true);  // go on after each clash
    EXPECT_EQ(cutter::RunBatch(host, profile, prompter), cutter::BatchOutcome::Finished);
    const std::string out = (dir.path() / "out" / "deep").string();
    // The clash text is the output path with the failure question, then, after a line break, the
    // reason naming both frames. Both pictures appear as one.bmp because only the file name is
    // used.
    auto clash = [&](const char* frame) {
        return out + "/one-" + frame + ".bmp の切り出しに失敗しました。処理を続けますか？\n" + out + "/one-" + frame
               + ".bmp: frame " + frame + " of one.bmp gives the same name as frame " + frame + " of one.bmp";
    };
    // The finish message gains a line counting one failed picture, the second one.bmp.
    EXPECT_EQ(prompter.shown(), (Texts{cutter::batch_text::createFolderQuestion("deep"), clash("1"), clash("2"),
                                       "バッチ処理終了\n失敗した画像が1個あります。"}));
    EXPECT_EQ(written(), (std::set<std::string>{"one-1.bmp", "one-2.bmp"}));
    // The files are the first picture's.
    core::CDibCtrl reader;
    // Cropping frame 1's rectangle out of the first source and comparing its colours with
    // one-1.bmp shows that the second picture did not replace it.
    const core::Picture first = reader.LoadPictureFile(dir.file("one.bmp").c_str(), 0);
    EXPECT_TRUE(testpic::sameColours(reader.CropPicture({0, 0, 20, 15}, first),
                                     reader.LoadPictureFile((out + "/one-1.bmp").c_str(), 0)));
}

TEST_F(BatchRunTest, APictureThatCannotBeOpenedIsReportedOnceByNameAndTheRunGoesOn)
{
    // bad.jpg passes the extension rule, but its contents cannot be read as a picture.
    std::ofstream(dir.file("bad.jpg"), std::ios::binary) << "not a picture at all";
    std::vector<cutter::BatchEntry> list;
    for (const char* name : {"one.bmp", "bad.jpg", "two.bmp"})
        list.push_back({dir.file(name), cutter::kMarkPending});
    cutter::writeBatchList(profile, list);
    HeadlessHost host(prompter, profile);
    prompter.answerYesNo(true);  // create the missing folder
    EXPECT_EQ(cutter::RunBatch(host, profile, prompter), cutter::BatchOutcome::Finished);
    // bad.jpg's open gets no read-ahead, yet two.bmp still arrives with one, so a failed picture
    // does not stop the next from being read ahead.
    EXPECT_EQ(host.readAheadGiven, (std::vector<bool>{false, false, true}));
    // bad.jpg's message appears once, under its path, and the finish message counts it as the one
    // failure.
    EXPECT_EQ(prompter.shown(), (Texts{cutter::batch_text::createFolderQuestion("deep"),
                                       dir.file("bad.jpg") + "\n扱えないファイルです",
                                       "バッチ処理終了\n失敗した画像が1個あります。"}));
    EXPECT_EQ(prompter.informed(), Texts{"バッチ処理終了\n失敗した画像が1個あります。"});
    EXPECT_EQ(written(), (std::set<std::string>{"one-1.bmp", "one-2.bmp", "two-1.bmp", "two-2.bmp"}));
    const auto entries = cutter::readBatchList(profile, cutter::fileExists);
    ASSERT_EQ(entries.size(), 3u);
    // The failed picture keeps the pending mark rather than the processed one.
    EXPECT_EQ(entries[1].mark, cutter::kMarkPending);
}

} // namespace
} // namespace cuttest
