// Writes that really fail over a user's existing file: a file system that takes no more
// than a few bytes (a file-size limit in a child process, SIGXFSZ ignored so that the
// write itself fails). The old file must survive byte for byte, no temporary file may be
// left, and what the writers have to say must reach the program's message box.
#include "cut_out_fixture.h"

#include "cutter/document/frame_info_file.h"
#include "support/file_bytes.h"

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cuttest {
namespace {

constexpr rlim_t kFileSizeLimit = 40; // under any complete picture or layout file

struct ChildResult {
    bool exited = false;
    int status = -1;
    std::string shown; // the prompter's texts, one a line
};

class FailedWriteTest : public CutOutTest {
protected:
    // Runs body in a child whose files may not grow beyond kFileSizeLimit bytes; body's
    // result becomes the exit status (1 for true), the texts it showed come back. With
    // killed the limit ends the child itself (the signal's default), as "ulimit -f" does.
    ChildResult runWithFullDisk(const std::function<bool()>& body, bool killed = false)
    {
        int pipeEnds[2];
        EXPECT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        EXPECT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            std::signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = kFileSizeLimit;
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(3);
            const bool result = body();
            std::string shown;
            for (const std::string& text : prompter.shown())
                shown += text + "\n";
            (void)!::write(pipeEnds[1], shown.data(), shown.size());
            ::_exit(result ? 1 : 0);
        }
        ::close(pipeEnds[1]);
        ChildResult r;
        char buffer[512];
        for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            r.shown.append(buffer, size_t(got));
        ::close(pipeEnds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        r.exited = WIFEXITED(status);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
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
         {"ERROR(libpng): ", "画像ファイルのセーブに失敗しました。"}},
        {"picture saved as JPEG", "picture.jpg", [&](const std::string& path) { return doc->SavePicture(path); },
         {"画像ファイルのセーブに失敗しました。"}},
        {"layout stored", "layout.wif", [&](const std::string& path) { return cutter::StoreFrameInfo(*doc, path); },
         {}},
    };
    const std::vector<uint8_t> old(3000, 0x5A);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = outFile(c.name);
        testpic::writeFileBytes(path, old);
        const ChildResult r = runWithFullDisk([&] { return c.write(path); });
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.status, 0) << "the write was reported as done";
        EXPECT_EQ(testpic::readFileBytes(path), old);
        EXPECT_EQ(outputNames(), (std::set<std::string>{c.name})) << "a temporary file was left";
        std::vector<std::string> shown;
        for (size_t at = 0, end; (end = r.shown.find('\n', at)) != std::string::npos; at = end + 1)
            if (end > at)
                shown.push_back(r.shown.substr(at, end - at));
        ASSERT_EQ(shown.size(), c.texts.size()) << r.shown;
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i].rfind(c.texts[i], 0), 0u) << shown[i];
        std::filesystem::remove(path);
    }

    // A writer that the limit kills half-way leaves the old file and nothing beside it.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", killed");
        const std::string path = outFile(c.name);
        testpic::writeFileBytes(path, old);
        const ChildResult r = runWithFullDisk([&] { return c.write(path); }, true);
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

} // namespace
} // namespace cuttest
