// Every writer of a user's file, killed at random moments: each name it writes holds the
// old file byte for byte or the whole new one, and its next run leaves no part file of the
// killed one behind. The programs run as commands; the windows' writers (Save, the layout
// store, the batch run, the catalog) run their engines in a forked child. Each runs on a
// file system with unnamed files and on one without, where part files hold what is being
// written.
#include "browser/browser_test_files.h"
#include "browser/catalog/mirune_doc.h"
#include "browser/recording_feedback.h"
#include "core/pending_file.h"
#include "cutter/cutout/cut_out_engine.h"
#include "cutter/cutout/document_picture_writer.h"
#include "cutter/document/frame_info_file.h"
#include "cutter/document/trimora_doc.h"
#include "cutter/tools/batch/batch_run.h"
#include "cutter/tools/batch/batch_settings.h"
#include "support/child_run.h"
#include "support/file_bytes.h"
#include "support/in_memory_profile.h"
#include "support/picture_builders.h"
#include "support/scripted_prompter.h"
#include "support/shell_quote.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <thread>

namespace writertest {
namespace {

namespace fs = std::filesystem;
using testpic::quoted;
using Bytes = std::vector<uint8_t>;

// A writer of user's files.
struct Writer {
    const char* what;
    std::vector<std::string> files;                    // the names it writes in its folder
    std::function<void(const std::string& folder)> prepare; // what the folder holds before it runs, if anything
    std::function<int(const std::string& folder)> run;  // in the child: writes into the folder; the exit status
    // What of a file's bytes must be the same in every run: all of them, unless the
    // format stamps the time of writing.
    std::function<Bytes(Bytes)> lasting = [](Bytes bytes) { return bytes; };
};

// The part of the window the batch run talks to, played by a document and the cut-out
// engine.
class HeadlessBatchHost : public cutter::BatchHost {
public:
    explicit HeadlessBatchHost(testpic::ScriptedPrompter& prompter) : m_doc(prompter, m_profile, m_writer), m_engine(prompter) {}
    cutter::CTrimoraDoc& document() override { return m_doc; }
    bool openPicture(const std::string& path, std::unique_ptr<cutter::ReadAheadPicture> ahead) override
    {
        return m_doc.OnOpenDocument(path, std::move(ahead));
    }
    cutter::BatchCutOut cutOutFrames(std::string_view folder, cutter::OverwriteMode mode,
                                     cutter::RunOutputs& written) override
    {
        const bool completed = m_engine.CutOutFrames(m_doc, folder, mode, false, {}, &written);
        return {completed, m_engine.failedFrames()};
    }
    void setBatchMode(bool on) override { m_doc.setBatchMode(on); }

private:
    testpic::InMemoryProfile m_profile;
    cutter::DocumentPictureWriter m_writer;
    cutter::CTrimoraDoc m_doc;
    cutter::CutOutEngine m_engine;
};

void writePicture(const std::string& path, const core::Picture& pic)
{
    testpic::writeFileBytes(path, Bytes(pic.data(), pic.data() + pic.size()));
}

// Pictures whose stamps are the same in every folder, so that their catalogs are too.
void writeStampedJpeg(const std::string& path, int w, int h, uint32_t seed)
{
    browsertest::writeColourJpeg(path, testpic::photoLike(w, h, seed));
    const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// A gzip file stamps the time it was packed (bytes 4 to 7 of its header); the rest lasts.
Bytes withoutGzipStamp(Bytes bytes)
{
    if (bytes.size() >= 10 && bytes[0] == 0x1F && bytes[1] == 0x8B)
        std::fill(bytes.begin() + 4, bytes.begin() + 8, uint8_t(0));
    return bytes;
}

bool hasPartFile(const std::string& folder)
{
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".part-") != std::string::npos)
            return true;
    return false;
}

class KilledWriterTest : public ::testing::Test {
protected:
    KilledWriterTest()
    {
        writePicture(in("big.bmp"), testpic::photoLike(500, 400, 11));
        writePicture(in("one.bmp"), testpic::photoLike(320, 240, 12));
        writePicture(in("two.bmp"), testpic::photoLike(240, 320, 13));
        // A layout of frames in several output types, stored as the window stores it.
        testpic::ScriptedPrompter prompter;
        cutter::CTrimoraDoc doc(prompter, profile, pictureWriter);
        for (int type : {0, 3, 5, 9}) {
            cutter::WkFrame& frame = doc.GetFrame(doc.NewFrame());
            frame.rect = {type * 10, type * 8, 200 + type * 10, 180 + type * 8};
            frame.outputType = type;
        }
        EXPECT_TRUE(cutter::StoreFrameInfo(doc, in("layout.wif")));
        fs::create_directories(in("pictures"));
        fs::copy_file(in("one.bmp"), in("pictures/one.bmp"));
        fs::copy_file(in("two.bmp"), in("pictures/two.bmp"));
    }

    std::string in(const std::string& name) const { return inputs.file(name); }

    // A program run through the shell, which it replaces, with the sanitizers' options;
    // its errors go to the scratch folder.
    int exec(const std::string& program, const std::string& args) const
    {
        const std::string command = testpic::sanitizerExitCodes() + "XDG_CONFIG_HOME=" + quoted(in("config")) +
                                    " exec " + quoted(program) + " " + args + " 2>>" + quoted(in("stderr"));
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        return 127;
    }

    std::vector<Writer> writers()
    {
        return {
            {"trimora-cut", {"big-1.bmp", "big-2.jpg", "big-3.tif", "big-4.png"}, {},
             [this](const std::string& folder) {
                 return exec(TRIMORA_CUT_PATH, "--jobs 2 --overwrite always --layout " + quoted(in("layout.wif")) +
                                                   " --out " + quoted(folder) + " " + quoted(in("big.bmp")));
             }},
            {"trimora-convert", {"one.jpg", "two.jpg"}, {},
             [this](const std::string& folder) {
                 return exec(TRIMORA_CONVERT_PATH, "--type 3 --sharpen --overwrite always --folder " +
                                                       quoted(in("pictures")) + " --out " + quoted(folder));
             }},
            {"trimora-thumbnailer", {"thumbnail.png"}, {},
             [this](const std::string& folder) {
                 return exec(TRIMORA_THUMBNAILER_PATH,
                             "-s 256 " + quoted(in("big.bmp")) + " " + quoted(folder + "/thumbnail.png"));
             }},
            {"Save", {"saved.png", "saved.tif"}, {},
             [this](const std::string& folder) {
                 testpic::ScriptedPrompter prompter;
                 cutter::CTrimoraDoc doc(prompter, profile, pictureWriter);
                 return doc.OnOpenDocument(in("big.bmp")) && doc.SavePicture(folder + "/saved.png") &&
                                doc.SavePicture(folder + "/saved.tif")
                            ? 0
                            : 1;
             }},
            {"layout store", {"frames.wif"}, {},
             [this](const std::string& folder) {
                 testpic::ScriptedPrompter prompter;
                 cutter::CTrimoraDoc doc(prompter, profile, pictureWriter);
                 // As many frames as a layout holds.
                 for (int i = 0; i < 1000; ++i)
                     doc.GetFrame(doc.NewFrame()).rect = {i % 90, i / 90, i % 90 + 200, i / 90 + 150};
                 return cutter::StoreFrameInfo(doc, folder + "/frames.wif") ? 0 : 1;
             }},
            {"batch run", {"one-1.bmp", "one-2.jpg", "one-3.tif", "one-4.png", "two-1.bmp", "two-2.jpg", "two-3.tif",
                           "two-4.png"},
             {},
             [this](const std::string& folder) {
                 testpic::ScriptedPrompter prompter;
                 testpic::InMemoryProfile batchProfile;
                 cutter::BatchSettings settings;
                 settings.frameInfoFile = in("layout.wif");
                 settings.outFolder = folder;
                 settings.overwriteMode = cutter::kOverwriteAlways;
                 cutter::writeBatchSettings(batchProfile, settings);
                 cutter::writeBatchList(batchProfile, {{in("one.bmp"), cutter::kMarkPending},
                                                       {in("two.bmp"), cutter::kMarkPending}});
                 HeadlessBatchHost host(prompter);
                 return cutter::RunBatch(host, batchProfile, prompter) == cutter::BatchOutcome::Finished ? 0 : 1;
             }},
            {"catalog", {".FolderInf"},
             [](const std::string& folder) {
                 for (int i = 0; i < 4; ++i)
                     writeStampedJpeg(folder + "/p" + std::to_string(i) + ".jpg", 320, 240, uint32_t(i + 1));
             },
             [](const std::string& folder) {
                 browsertest::RecordingFeedback feedback;
                 browsertest::SquareIcons icons;
                 browser::MiruneDocOptions options;
                 options.suppressProgress = true;
                 browser::CMiruneDoc doc(feedback, icons, [] {}, options);
                 doc.setSaveCatalog(true);
                 return doc.BuildCatalog(folder) == 1 && doc.SaveModified() ? 0 : 1;
             },
             withoutGzipStamp},
        };
    }

    // Starts the writer on the folder in a child under the conditions.
    static pid_t start(const Writer& writer, const std::string& folder, const testpic::ChildConditions& conditions)
    {
        return testpic::startInChild(conditions, [&] { return writer.run(folder); });
    }

    // Runs the writer on the folder to its end; true when it says it wrote everything.
    bool runWhole(const Writer& writer, const std::string& folder, const testpic::ChildConditions& conditions)
    {
        fs::remove(in("stderr"));
        int status = 0;
        ::waitpid(start(writer, folder, conditions), &status, 0);
        const Bytes errors = fs::exists(in("stderr")) ? testpic::readFileBytes(in("stderr")) : Bytes{};
        EXPECT_FALSE(testpic::hasSanitizerReport(std::string(errors.begin(), errors.end())));
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // A folder for the writer with the old files at its names.
    std::string folderWithOldFiles(const Writer& writer, const std::string& name)
    {
        const std::string folder = scratch.file(name);
        if (!fs::exists(folder)) {
            fs::create_directories(folder);
            if (writer.prepare)
                writer.prepare(folder);
        }
        for (const std::string& file : writer.files)
            testpic::writeFileBytes(folder + "/" + file, oldBytes(file));
        return folder;
    }

    static Bytes oldBytes(const std::string& name)
    {
        const std::string text = "old " + name;
        return Bytes(text.begin(), text.end());
    }

    testpic::TempDir inputs;
    testpic::TempDir scratch;
    testpic::InMemoryProfile profile;
    cutter::DocumentPictureWriter pictureWriter;
};

TEST_F(KilledWriterTest, EachNameHoldsTheOldFileOrTheWholeNewOneAndTheNextRunLeavesNoPartFile)
{
    struct FileSystem {
        const char* what;
        testpic::ChildConditions conditions;
    };
    const FileSystem fileSystems[] = {
        {"unnamed files", {}},
        {"part files", {.noUnnamedFiles = true}},
    };
    // Under the filter a file system has no unnamed files: what is written is a part file.
    int probed = -1;
    ::waitpid(testpic::startInChild(fileSystems[1].conditions,
                                    [&] {
                                        const core::PendingFile probe(scratch.file("probe"));
                                        return probe.valid() && probe.named() ? 0 : 1;
                                    }),
              &probed, 0);
    ASSERT_TRUE(WIFEXITED(probed) && WEXITSTATUS(probed) == 0) << "unnamed files were not refused";
    constexpr int kRounds = 6;
    std::mt19937 random(20261215);
    for (const Writer& writer : writers()) {
        SCOPED_TRACE(writer.what);
        // The whole output of a run that is not killed, and how long that run takes: the
        // span the kills fall in.
        const std::string whole = folderWithOldFiles(writer, std::string(writer.what) + " whole");
        const auto began = std::chrono::steady_clock::now();
        ASSERT_TRUE(runWhole(writer, whole, {}));
        const auto duration =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
        std::map<std::string, Bytes> reference;
        for (const std::string& file : writer.files) {
            const Bytes written = testpic::readFileBytes(whole + "/" + file);
            ASSERT_NE(written, oldBytes(file)) << file << " was not written";
            reference[file] = writer.lasting(written);
        }

        for (const FileSystem& fileSystem : fileSystems) {
            SCOPED_TRACE(fileSystem.what);
            const std::string name = std::string(writer.what) + " " + fileSystem.what;
            for (int round = 0; round < kRounds; ++round) {
                SCOPED_TRACE("round " + std::to_string(round));
                const std::string folder = folderWithOldFiles(writer, name);
                const pid_t child = start(writer, folder, fileSystem.conditions);
                std::this_thread::sleep_for(std::chrono::microseconds(random() % (duration.count() + 1)));
                ::kill(child, SIGKILL);
                ::waitpid(child, nullptr, 0);
                for (const std::string& file : writer.files) {
                    const Bytes now = testpic::readFileBytes(folder + "/" + file);
                    EXPECT_TRUE(now == oldBytes(file) || writer.lasting(now) == reference[file]) << "half of " << file;
                }
            }
            // The next run finds what the last killed one left and takes its part files away.
            const std::string folder = scratch.file(name);
            ASSERT_TRUE(runWhole(writer, folder, fileSystem.conditions));
            for (const std::string& file : writer.files)
                EXPECT_EQ(writer.lasting(testpic::readFileBytes(folder + "/" + file)), reference[file]) << file;
            EXPECT_FALSE(hasPartFile(folder)) << "a part file was left";
        }
    }
}

} // namespace
} // namespace writertest
