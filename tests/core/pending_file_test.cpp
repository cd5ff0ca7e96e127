// Files written whole or not at all: what a commit does to the target, writers killed at
// any moment (kill -9, or the file-size limit of a full disk), and the part files dead
// writers left, which the next writer in the folder removes.
#include "core/part_files.h"
#include "core/pending_file.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <set>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace core {
namespace {

namespace fs = std::filesystem;
using Form = PendingFile::Form;

const char* nameOf(Form form)
{
    return form == Form::Unnamed ? "unnamed file" : "part file";
}

std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& item : fs::directory_iterator(folder))
        names.insert(item.path().filename().string());
    return names;
}

int partFilesIn(const std::string& folder)
{
    int count = 0;
    for (const std::string& name : namesIn(folder))
        count += partFileWriter(name) != 0;
    return count;
}

// Writes the bytes as a writer does: opens the pending file's path, writes in pieces.
bool writeThrough(const PendingFile& file, const std::vector<uint8_t>& bytes)
{
    const int fd = ::open(file.temporaryPath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = true;
    for (size_t at = 0; ok && at < bytes.size(); at += 4096)
        ok = ::write(fd, bytes.data() + at, std::min<size_t>(4096, bytes.size() - at)) > 0;
    return ::close(fd) == 0 && ok;
}

std::vector<uint8_t> pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i * 7 + seed + (i >> 11));
    return bytes;
}

// A process that has ended and been waited for: its id names no running process.
pid_t deadProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(PendingFile, CommitsGiveTheWholeFileItsNameAndReplaceOnlyWhenAsked)
{
    struct Case {
        const char* what;
        bool oldFile;
        bool replace;
        bool committed;
        bool newContent;
    };
    const Case cases[] = {
        {"new file", false, false, true, true},
        {"new file, replacing allowed", false, true, true, true},
        {"old file kept", true, false, false, false},
        {"old file replaced", true, true, true, true},
    };
    const std::vector<uint8_t> old(3000, 0x5A), fresh = pattern(70000, 3);
    for (const Form form : {Form::Unnamed, Form::PartFile}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(nameOf(form)) + ", " + c.what);
            testpic::TempDir dir;
            const std::string target = dir.file("latin\xe9.png");
            if (c.oldFile)
                testpic::writeFileBytes(target, old);
            {
                PendingFile file(target, form);
                ASSERT_TRUE(file.valid());
                EXPECT_EQ(file.named(), form == Form::PartFile);
                ASSERT_TRUE(writeThrough(file, fresh));
                EXPECT_EQ(testpic::readFileBytes(target), c.oldFile ? old : std::vector<uint8_t>{})
                    << "the target changed before the commit";
                EXPECT_EQ(file.commit(c.replace), c.committed);
            }
            EXPECT_EQ(testpic::readFileBytes(target), c.newContent ? fresh : old);
            EXPECT_EQ(namesIn(dir.path().string()), std::set<std::string>{"latin\xe9.png"}) << "a part file was left";
            EXPECT_EQ(fs::status(target).permissions() & fs::perms::owner_read, fs::perms::owner_read);
        }
    }

    // A file never committed leaves nothing; one in a folder that is not there is no file.
    testpic::TempDir dir;
    for (const Form form : {Form::Unnamed, Form::PartFile}) {
        PendingFile dropped(dir.file("dropped.bmp"), form);
        ASSERT_TRUE(writeThrough(dropped, fresh));
        EXPECT_FALSE(PendingFile(dir.file("missing/x.bmp"), form).valid());
    }
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(PendingFile, PartFileNamesCarryTheirWriter)
{
    const std::string name = partFileName("p1.bmp", 7);
    EXPECT_EQ(name, ".p1.bmp.part-" + std::to_string(::getpid()) + "-7");
    EXPECT_EQ(partFileWriter(name), ::getpid());
    EXPECT_EQ(partFileWriter(".p1.bmp.part-21069-0"), 21069);
    for (const char* other : {"p1.bmp.part-21069-0", ".p1.bmp.part-21069", ".p1.bmp.part-x-0", ".part-1-0",
                              ".p1.bmp.part--0", ".p1.bmp", ".FolderInf"})
        EXPECT_EQ(partFileWriter(other), 0) << other;
    // A long name is cut so that the part file name stays within 255 bytes.
    EXPECT_LE(partFileName(std::string(255, 'n'), 4000000000u).size(), 255u);
}

TEST(PendingFile, TheNextWriterRemovesOnlyThePartFilesOfDeadWriters)
{
    testpic::TempDir dir;
    const std::string folder = dir.path().string();
    const pid_t dead = deadProcess();
    const std::string deadPart = "." + std::string("p1.bmp.part-") + std::to_string(dead) + "-0";
    const std::string lockedPart = ".p2.bmp.part-" + std::to_string(dead) + "-1";
    const std::string livePart = ".p3.bmp.part-" + std::to_string(::getppid()) + "-0";
    const std::string ownPart = ".p4.bmp.part-" + std::to_string(::getpid()) + "-0";
    for (const std::string& name : {deadPart, lockedPart, livePart, ownPart, std::string("p5.bmp"),
                                    std::string(".p6.bmp.part-x-0")})
        testpic::writeFileText(dir.file(name), "half");
    fs::create_directory(dir.file(".p7.bmp.part-" + std::to_string(dead) + "-0")); // not a file
    // A writer on another machine of a shared folder holds its part file's lock.
    const int held = ::open(dir.file(lockedPart).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    {
        PendingFile next(dir.file("p1.bmp"));
        ASSERT_TRUE(next.valid());
        ASSERT_TRUE(writeThrough(next, pattern(100, 1)));
        ASSERT_TRUE(next.commit(false));
    }
    ::close(held);
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"p1.bmp", lockedPart, livePart, ownPart, "p5.bmp",
                                                       ".p6.bmp.part-x-0",
                                                       ".p7.bmp.part-" + std::to_string(dead) + "-0"}));
    // Unlocked now, and its writer dead: it goes.
    EXPECT_EQ(removeDeadPartFiles(folder), 1);
    EXPECT_FALSE(fs::exists(dir.file(lockedPart)));
}

// How a writer of a child process dies.
enum class Death { Killed, FileSizeLimit };

struct ChildWrite {
    pid_t pid = -1;
};

// A child that writes the bytes over the target through a pending file of the form and
// commits them; with the file-size limit it dies of SIGXFSZ half-way.
ChildWrite startWriter(const std::string& target, Form form, const std::vector<uint8_t>& bytes, Death death)
{
    ChildWrite child;
    child.pid = ::fork();
    if (child.pid == 0) {
        if (death == Death::FileSizeLimit) {
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = rlim_t(bytes.size() / 2);
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(3);
        }
        PendingFile file(target, form);
        const bool ok = file.valid() && writeThrough(file, bytes) && file.commit(true);
        ::_exit(ok ? 0 : 1);
    }
    return child;
}

TEST(PendingFile, AWriterThatDiesAtAnyMomentLeavesTheOldFileOrTheWholeNewOne)
{
    const std::vector<uint8_t> old(3000, 0x5A), fresh = pattern(4 << 20, 9);
    std::mt19937 random(20240611);
    for (const Form form : {Form::Unnamed, Form::PartFile}) {
        SCOPED_TRACE(nameOf(form));
        // How long a whole write takes here sets the span the kills fall in.
        testpic::TempDir timing;
        const auto start = std::chrono::steady_clock::now();
        int status = 0;
        ::waitpid(startWriter(timing.file("t.bmp"), form, fresh, Death::Killed).pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);

        for (int round = 0; round < 24; ++round) {
            const Death death = round % 4 == 3 ? Death::FileSizeLimit : Death::Killed;
            const bool replacing = round % 2 == 0;
            SCOPED_TRACE("round " + std::to_string(round));
            testpic::TempDir dir;
            const std::string target = dir.file("p1.bmp");
            if (replacing)
                testpic::writeFileBytes(target, old);
            const ChildWrite child = startWriter(target, form, fresh, death);
            if (death == Death::Killed) {
                std::this_thread::sleep_for(std::chrono::microseconds(random() % (whole.count() * 5 / 4 + 1)));
                ::kill(child.pid, SIGKILL);
            }
            ::waitpid(child.pid, &status, 0);
            if (death == Death::FileSizeLimit) {
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
                EXPECT_EQ(partFilesIn(dir.path().string()), form == Form::PartFile ? 1 : 0);
            }
            if (fs::exists(target)) {
                const std::vector<uint8_t> now = testpic::readFileBytes(target);
                EXPECT_TRUE(now == fresh || (replacing && now == old)) << "half a file at the target";
            } else {
                EXPECT_FALSE(replacing) << "the old file is gone";
            }
            // The next writer in the folder takes away what the dead one left.
            PendingFile next(dir.file("p2.bmp"));
            EXPECT_EQ(partFilesIn(dir.path().string()), 0);
        }
    }
}

} // namespace
} // namespace core
