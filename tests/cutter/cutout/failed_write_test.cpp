// Writes that really fail: over a user's existing file on a file system that takes no
// more than a few bytes (a file-size limit in a child process), and into a folder the user
// may not write to. The old file must survive byte for byte, no temporary file may be
// left, and what the writers have to say, with the system's reason, must reach the
// program's message box.
#include "cut_out_fixture.h"

#include "cutter/document/frame_info_commands.h"
#include "cutter/document/frame_info_file.h"
#include "support/child_run.h"
#include "support/file_bytes.h"

#include <functional>

namespace cuttest {
namespace {

constexpr rlim_t kFileSizeLimit = 40; // under any complete picture or layout file

class FailedWriteTest : public CutOutTest {
protected:
    // Runs body in a child under the conditions; body's result becomes the exit status
    // (1 for true), the texts it showed come back, one a line.
    testpic::ChildResult runInChild(const testpic::ChildConditions& conditions, const std::function<bool()>& body)
    {
        return testpic::runInChild(conditions, [&](std::string& output) {
            const bool result = body();
            for (const std::string& text : prompter.shown())
                output += text + "\n";
            return result;
        });
    }
    // With killed the limit ends the child itself (the signal's default), as "ulimit -f" does.
    testpic::ChildResult runWithFullDisk(const std::function<bool()>& body, bool killed = false)
    {
        return runInChild({.fileSizeLimit = kFileSizeLimit, .killedAtLimit = killed}, body);
    }
};

TEST_F(FailedWriteTest, TheOldFileSurvivesAndTheWriterIsHeard)
{
    // Larger than the C library's buffer, so that libpng's own writes meet the limit.
    openPicture(testpic::photoLike(200, 150));
    const int slot = addFrame({2, 2, 198, 148}, "frame");
    struct Case {
        const char* what;
        const char* name;
        std::function<bool(const std::string& path)> write;
        std::vector<std::string> texts; // the beginnings of the texts shown, in order
    };
    const Case cases[] = {
        {"cut-out as PNG", "frame.png",
         [&](const std::string& path) {
             frame(slot).outputType = 9;
             return engine.CutOutFrame(*doc, slot, path, nullptr, true);
         },
         {"ERROR(libpng): "}},
        {"cut-out as BMP", "frame.bmp",
         [&](const std::string& path) {
             frame(slot).outputType = 0;
             return engine.CutOutFrame(*doc, slot, path, nullptr, true);
         },
         {}},
        {"picture saved as PNG", "picture.png", [&](const std::string& path) { return doc->SavePicture(path); },
         {"ERROR(libpng): ", "画像ファイルのセーブに失敗しました。", "File too large"}},
        {"picture saved as JPEG", "picture.jpg", [&](const std::string& path) { return doc->SavePicture(path); },
         {"画像ファイルのセーブに失敗しました。", "File too large"}},
        {"layout stored", "layout.wif", [&](const std::string& path) { return cutter::StoreFrameInfo(*doc, path); },
         {}},
    };
    const std::vector<uint8_t> old(3000, 0x5A);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = outFile(c.name);
        testpic::writeFileBytes(path, old);
        const testpic::ChildResult r = runWithFullDisk([&] { return c.write(path); });
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.status, 0) << "the write was reported as done";
        EXPECT_EQ(testpic::readFileBytes(path), old);
        EXPECT_EQ(outputNames(), (std::set<std::string>{c.name})) << "a temporary file was left";
        std::vector<std::string> shown;
        for (size_t at = 0, end; (end = r.output.find('\n', at)) != std::string::npos; at = end + 1)
            if (end > at)
                shown.push_back(r.output.substr(at, end - at));
        ASSERT_EQ(shown.size(), c.texts.size()) << r.output;
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i].rfind(c.texts[i], 0), 0u) << shown[i];
        std::filesystem::remove(path);
    }

    // A writer that the limit kills half-way leaves the old file and nothing beside it.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", killed");
        const std::string path = outFile(c.name);
        testpic::writeFileBytes(path, old);
        const testpic::ChildResult r = runWithFullDisk([&] { return c.write(path); }, true);
        EXPECT_FALSE(r.exited);
        EXPECT_EQ(testpic::readFileBytes(path), old);
        EXPECT_EQ(outputNames(), (std::set<std::string>{c.name})) << "a part file was left";
        std::filesystem::remove(path);
    }

    // Without the limit the same writes replace the old files.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", room enough");
        const std::string path = outFile(c.name);
        testpic::writeFileBytes(path, old);
        EXPECT_TRUE(c.write(path));
        EXPECT_NE(testpic::readFileBytes(path), old);
    }
}

TEST_F(FailedWriteTest, AFailedFrameSaysWhy)
{
    if (!testpic::permissionsCanHold(out.path().string()))
        GTEST_SKIP() << "permissions cannot be made to hold here";
    openPicture(testpic::photoLike(200, 150));
    addFrame({2, 2, 198, 148}, "frame");
    for (const testpic::WriteFailure& c : testpic::writeFailures(kFileSizeLimit)) {
        SCOPED_TRACE(c.what);
        const testpic::ReadOnlyWhile closed(out.path().string(), c.folderReadOnly);
        const testpic::ChildResult r = runInChild(c.conditions, [&] {
            prompter.answerYesNo(true);  // go on after the failed frame
            return engine.CutOutFrames(*doc, out.path().string(), cutter::kOverwriteAlways, false, {});
        });
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1) << "the run went on to its end";
        EXPECT_EQ(r.output, outFile("frame.bmp") + " の切り出しに失敗しました。処理を続けますか？\n" + c.reason + "\n");
        EXPECT_TRUE(outputNames().empty());
    }
}

} // namespace
} // namespace cuttest
