// The cutter's link with a started child: the launch and its argument, one child at a
// time, the end of the child coming back, and a child that dies or hangs.
#include "link/browser_program.h"
#include "link/cutter_link.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include <sys/wait.h>

using namespace pipelink;
using namespace std::chrono_literals;

namespace {

// The ends the launcher threads report, as the window would receive them.
class EndedInbox {
public:
    CutterLink::EndedPoster poster()
    {
        return [this](pid_t pid) {
            const std::lock_guard lock(m_mutex);
            m_ended.push_back(pid);
        };
    }
    // Waits until the child's end was reported; false when it was not within 60 s (a
    // sanitized child on a busy machine can take seconds just to start).
    bool waitFor(pid_t pid)
    {
        for (int i = 0; i < 6000; ++i) {
            {
                const std::lock_guard lock(m_mutex);
                if (std::find(m_ended.begin(), m_ended.end(), pid) != m_ended.end())
                    return true;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

private:
    std::mutex m_mutex;
    std::vector<pid_t> m_ended;
};

std::string folderOf(CutterLink& link)
{
    std::array<uint8_t, kLinkPathBytes> block{};
    if (link.SendBrowserCommand(LINK_GETFOLDER, block) != 0)
        return "<no answer>";
    return reinterpret_cast<const char*>(block.data());
}

// The descriptors a child started now would hold (the listing's own one aside).
std::set<std::string> descriptorsOfAChild()
{
    std::set<std::string> names;
    FILE* listing = ::popen("ls /proc/self/fd", "r");
    char line[64];
    while (listing != nullptr && std::fgets(line, sizeof line, listing) != nullptr)
        names.insert(line);
    if (listing != nullptr)
        ::pclose(listing);
    return names;
}

class CutterLinkTest : public ::testing::Test {
protected:
    CutterLink makeLink(std::string program = LINK_PEER_BROWSER, LinkTimeouts timeouts = {})
    {
        return CutterLink(std::move(program), inbox.poster(), [this](std::string_view text) {
            told.emplace_back(text);
        }, timeouts);
    }

    EndedInbox inbox;
    std::vector<std::string> told;
};

TEST_F(CutterLinkTest, FolderReachesTheBrowserAsOneArgument)
{
    for (const std::string folder : {"/tmp/cut out/", "/", "/tmp/\"quoted\" \\ folder\\", "relative dir/"}) {
        SCOPED_TRACE(folder);
        CutterLink link = makeLink();
        link.LaunchBrowser(folder);
        ASSERT_TRUE(link.active());
        EXPECT_EQ(folderOf(link), folder);
        const pid_t pid = link.browserPid();
        EXPECT_EQ(link.SendBrowserCommand(LINK_QUIT), 0);
        EXPECT_FALSE(link.active());
        ASSERT_TRUE(inbox.waitFor(pid));
    }
    EXPECT_TRUE(told.empty());
}

TEST_F(CutterLinkTest, SecondLaunchWhileActiveDoesNothing)
{
    CutterLink link = makeLink();
    link.LaunchBrowser("/first");
    const pid_t first = link.browserPid();
    link.LaunchBrowser("/second");
    EXPECT_EQ(link.browserPid(), first);
    EXPECT_EQ(folderOf(link), "/first");
    EXPECT_EQ(link.SendBrowserCommand(LINK_QUIT), 0);
    ASSERT_TRUE(inbox.waitFor(first));

    // Once closed, a start makes a new child on the same pipes.
    link.LaunchBrowser("/third");
    EXPECT_NE(link.browserPid(), first);
    EXPECT_TRUE(link.pipesMade());
    EXPECT_EQ(folderOf(link), "/third");
    link.SendBrowserCommand(LINK_QUIT);
}

TEST_F(CutterLinkTest, InactiveLinkAndShortBuffersSendNothing)
{
    CutterLink link = makeLink();
    std::array<uint8_t, kLinkPathBytes> block{};
    EXPECT_EQ(link.SendBrowserCommand(LINK_GETFOLDER, block), kLinkFailed);
    EXPECT_FALSE(link.pipesMade());

    link.LaunchBrowser("/x");
    for (const int32_t code : {LINK_SETFOLDER, LINK_GETFOLDER, LINK_GETRECT}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(link.SendBrowserCommand(code), kLinkFailed);
        EXPECT_TRUE(link.active());
    }
    // Codes outside the table reach the browser, which refuses them.
    EXPECT_EQ(link.SendBrowserCommand(0), kLinkFailed);
    EXPECT_EQ(link.SendBrowserCommand(10), kLinkFailed);
    EXPECT_TRUE(link.active());
    EXPECT_EQ(folderOf(link), "/x");
    link.SendBrowserCommand(LINK_QUIT);
}

TEST_F(CutterLinkTest, NoOtherChildInheritsThePipes)
{
    const std::set<std::string> before = descriptorsOfAChild();
    CutterLink link = makeLink();
    link.LaunchBrowser("/x");
    ASSERT_TRUE(link.pipesMade());
    EXPECT_EQ(descriptorsOfAChild(), before);
    link.SendBrowserCommand(LINK_QUIT);
}

TEST_F(CutterLinkTest, AProgramThatCannotStartIsToldAndLeavesTheLinkClosed)
{
    testpic::TempDir dir;
    CutterLink link = makeLink(dir.file("mirune"));
    link.LaunchBrowser("/x");
    EXPECT_FALSE(link.active());
    EXPECT_EQ(told, std::vector<std::string>{"mirune が実行できませんでした。"});
    CutterLink none = makeLink("");
    none.LaunchBrowser("/x");
    EXPECT_EQ(told.size(), 2u);
}

TEST_F(CutterLinkTest, AKilledBrowserEndsTheLinkAndAnotherCanStart)
{
    CutterLink link = makeLink();
    link.LaunchBrowser("/x");
    const pid_t pid = link.browserPid();
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    ASSERT_TRUE(inbox.waitFor(pid));
    // The command before the posted end arrives finds the child gone and sends nothing.
    EXPECT_EQ(link.SendBrowserCommand(LINK_STATUS), kLinkFailed);
    EXPECT_FALSE(link.active());
    link.OnBrowserEnded(pid);
    EXPECT_FALSE(link.active());

    link.LaunchBrowser("/again");
    ASSERT_TRUE(link.active());
    EXPECT_EQ(folderOf(link), "/again");
    // A late end of the earlier child does not close the new link.
    link.OnBrowserEnded(pid);
    EXPECT_TRUE(link.active());
    link.SendBrowserCommand(LINK_QUIT);
}

TEST_F(CutterLinkTest, AHungBrowserEndsTheLinkWithinTheBound)
{
    CutterLink link = makeLink(LINK_PEER_BROWSER, LinkTimeouts{300ms, 300ms, 5s});
    link.LaunchBrowser("/x");
    ASSERT_TRUE(link.active());
    const pid_t pid = link.browserPid();
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    // A stop takes effect when the child is next scheduled; on a busy machine that can be
    // after the command below was answered. Its stop report is left for the launcher.
    siginfo_t stopped{};
    ASSERT_EQ(::waitid(P_PID, id_t(pid), &stopped, WSTOPPED | WNOWAIT), 0);
    EXPECT_EQ(link.SendBrowserCommand(LINK_STATUS), kLinkFailed);
    EXPECT_FALSE(link.active());
    EXPECT_FALSE(link.pipesMade());
    // Woken again, it finds its command pipe gone and ends on its own.
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    EXPECT_TRUE(inbox.waitFor(pid));
}

TEST(BrowserProgram, FoundBesideTheCutterFirstThenOnThePath)
{
    testpic::TempDir beside;
    testpic::TempDir onPath;
    const auto install = [](const testpic::TempDir& dir) {
        std::ofstream(dir.file("mirune")) << "#!/bin/sh\n";
        std::filesystem::permissions(dir.file("mirune"), std::filesystem::perms::owner_all);
    };
    EXPECT_EQ(FindBrowserProgram(beside.path().string(), onPath.path().string()), "");
    install(onPath);
    const std::string path = "/nonexistent:" + onPath.path().string();
    EXPECT_EQ(FindBrowserProgram(beside.path().string(), path), onPath.file("mirune"));
    install(beside);
    EXPECT_EQ(FindBrowserProgram(beside.path().string(), path), beside.file("mirune"));
    // A folder of that name is no program.
    testpic::TempDir other;
    std::filesystem::create_directory(other.file("mirune"));
    EXPECT_EQ(FindBrowserProgram(other.path().string(), ""), "");
}

} // namespace
