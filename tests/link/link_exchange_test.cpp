// Both ends of the link in one process through real pipes: the cutter's command exchange
// against the browser's pipe reader, and each against a peer that misbehaves.
#include "link/command_exchange.h"
#include "link/link_codes.h"
#include "link/pipe_reader.h"
#include "tests/link/window_state_target.h"
#include "tests/link/window_thread.h"

#include <gtest/gtest.h>

#include <array>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

using namespace pipelink;
using namespace std::chrono_literals;

namespace {

struct Pipe {
    Pipe() { EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0); }
    ~Pipe() { closeRead(); closeWrite(); }
    int read() const { return fds[0]; }
    int write() const { return fds[1]; }
    void closeRead() { if (fds[0] >= 0) ::close(fds[0]); fds[0] = -1; }
    void closeWrite() { if (fds[1] >= 0) ::close(fds[1]); fds[1] = -1; }
    int fds[2] = {-1, -1};
};

// Short bounds: the misbehaving peers below make the transfers wait for them.
constexpr LinkTimeouts kShort{300ms, 300ms, 300ms};

// A cutter's end and a browser's end joined by two pipes, the browser's window commands
// run on a thread of their own.
class LinkedPair : public ::testing::Test {
protected:
    LinkedPair()
        : target("/pictures/start"),
          reader(commands.read(), answers.write(), target, [this](std::function<void()> work) {
              window.queue(std::move(work));
          })
    {
        reader.start();
    }

    std::optional<int32_t> send(int32_t code, std::span<uint8_t> buffer = {})
    {
        return exchangeCommand(commands.write(), answers.read(), code, buffer, LinkTimeouts{}, 5s, nullptr);
    }

    Pipe commands; // B: cutter to browser
    Pipe answers;  // A: browser to cutter
    linktest::WindowStateTarget target;
    linktest::WindowThread window;
    PipeReader reader;
};

TEST_F(LinkedPair, WindowCommandsAndStatusBits)
{
    struct Step {
        int32_t code;
        int32_t status;
    };
    // Each command, then LINK_STATUS: bit 0 minimised, bit 1 hidden.
    const Step steps[] = {
        {LINK_MINIMIZE, 1}, {LINK_HIDE, 3}, {LINK_SHOW, 1}, {LINK_RESTORE, 0}, {LINK_HIDE, 2}, {LINK_MINIMIZE, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.code);
        EXPECT_EQ(send(step.code), 0);
        EXPECT_EQ(send(LINK_STATUS), step.status);
    }
}

TEST_F(LinkedPair, FoldersTravelAsZeroPaddedBlocks)
{
    std::array<uint8_t, kLinkPathBytes> block;
    block.fill(0xEE);
    ASSERT_EQ(send(LINK_GETFOLDER, block), 0);
    const std::string start = "/pictures/start";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data())), start);
    for (size_t i = start.size(); i < kLinkPathBytes; ++i)
        ASSERT_EQ(block[i], 0) << "byte " << i;

    // A path that fills the whole block arrives cut to 259 bytes and its NUL.
    block.fill('a');
    ASSERT_EQ(send(LINK_SETFOLDER, block), 0);
    EXPECT_EQ(target.folder(), std::string(kLinkPathBytes - 1, 'a'));

    std::array<uint8_t, kLinkRectBytes> rect{};
    ASSERT_EQ(send(LINK_GETRECT, rect), 0);
    EXPECT_EQ(takeWord(rect.data()), 10);
    EXPECT_EQ(takeWord(rect.data() + 12), 220);
}

TEST_F(LinkedPair, CodesOutsideTheTableAnswerMinusOneAndChangeNothing)
{
    for (const int32_t code : {0, 10, -1, 0x7FFFFFFF}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(send(code), kLinkFailed);
    }
    EXPECT_TRUE(target.codes().empty());
    EXPECT_EQ(send(LINK_STATUS), 0);
    EXPECT_EQ(target.codes(), std::vector<int32_t>{LINK_STATUS});
}

TEST_F(LinkedPair, QuitIsAnsweredThenHandedOverAndTheReaderEnds)
{
    EXPECT_EQ(send(LINK_QUIT), 0);
    for (int i = 0; i < 200 && (reader.running() || !target.quit()); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(reader.running());
    EXPECT_TRUE(target.quit());
    // Nothing reads commands any more.
    EXPECT_EQ(exchangeCommand(commands.write(), answers.read(), LINK_STATUS, {}, kShort, 300ms, nullptr),
              std::nullopt);
}

TEST_F(LinkedPair, ReaderEndsWhenTheCutterGoesAway)
{
    commands.closeWrite();
    for (int i = 0; i < 200 && reader.running(); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(reader.running());
}

// The browser's reader against a cutter that sends what it likes.
TEST(PipeReaderAgainstHostileCutter, GarbageIsAnsweredAndAStalledCommandEndsTheReader)
{
    Pipe commands;
    Pipe answers;
    linktest::WindowStateTarget target("/start");
    linktest::WindowThread window;
    PipeReader reader(commands.read(), answers.write(), target,
                      [&window](std::function<void()> work) { window.queue(std::move(work)); }, 300ms);
    reader.start();

    // Unknown codes, each answered -1; the window never sees them.
    const uint8_t garbage[12] = {0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x80, 0x0B, 0x00, 0x00, 0x00};
    ASSERT_EQ(writeFully(commands.write(), garbage, 1s), PipeIo::Done);
    std::array<uint8_t, 12> replies{};
    ASSERT_EQ(readFully(answers.read(), replies, 2s), PipeIo::Done);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(takeWord(replies.data() + 4 * i), kLinkFailed);

    // A folder command whose block never comes: the reader gives up instead of waiting.
    uint8_t partial[14] = {};
    putWord(partial, LINK_SETFOLDER);
    ASSERT_EQ(writeFully(commands.write(), partial, 1s), PipeIo::Done);
    for (int i = 0; i < 300 && reader.running(); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(reader.running());
    EXPECT_TRUE(target.codes().empty());
}

// A browser that reads one command code per reply and writes that reply, whatever it is.
std::thread scriptedBrowser(const Pipe& commands, const Pipe& answers, std::vector<std::vector<uint8_t>> replies)
{
    return std::thread([&commands, &answers, replies = std::move(replies)] {
        for (const std::vector<uint8_t>& reply : replies) {
            uint8_t code[4];
            if (readFully(commands.read(), code, 2s) != PipeIo::Done)
                return;
            writeFully(answers.write(), reply, 1s);
        }
    });
}

std::vector<uint8_t> word(int32_t value, size_t trailing = 0, uint8_t fill = 0)
{
    std::vector<uint8_t> bytes(4 + trailing, fill);
    putWord(bytes.data(), value);
    return bytes;
}

// The cutter's exchange against a browser that answers badly or not at all.
TEST(CommandExchangeAgainstHostileBrowser, AFolderAnswerWithoutNulEndsInOne)
{
    Pipe commands;
    Pipe answers;
    std::vector<uint8_t> reply(kLinkPathBytes, 'z');
    const std::vector<uint8_t> result = word(0);
    reply.insert(reply.end(), result.begin(), result.end());
    std::thread browser = scriptedBrowser(commands, answers, {reply});
    std::array<uint8_t, kLinkPathBytes> block{};
    EXPECT_EQ(exchangeCommand(commands.write(), answers.read(), LINK_GETFOLDER, block, kShort, 2s, nullptr), 0);
    browser.join();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data())), std::string(kLinkPathBytes - 1, 'z'));
}

TEST(CommandExchangeAgainstHostileBrowser, BytesBeyondTheAnswerAreNotTakenForTheNextOne)
{
    Pipe commands;
    Pipe answers;
    // Stale bytes before the first command, and 100 more after the first answer.
    ASSERT_EQ(writeFully(answers.write(), word(77), 1s), PipeIo::Done);
    std::thread browser = scriptedBrowser(commands, answers, {word(3, 100, 0x41), word(1)});
    EXPECT_EQ(exchangeCommand(commands.write(), answers.read(), LINK_STATUS, {}, kShort, 2s, nullptr), 3);
    EXPECT_EQ(exchangeCommand(commands.write(), answers.read(), LINK_STATUS, {}, kShort, 2s, nullptr), 1);
    browser.join();
}

TEST(CommandExchangeAgainstHostileBrowser, SilenceHalfAnswersAndAGonePeerEndTheExchange)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> reply;
        bool peerGone;
    };
    const Case cases[] = {
        {"no answer", {}, false},
        {"half a result word", {0, 0}, false},
        {"peer marked gone", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pipe commands;
        Pipe answers;
        std::thread browser = scriptedBrowser(commands, answers, {c.reply});
        const std::atomic<bool> gone{c.peerGone};
        // A gone peer is not waited for, however long the bound.
        const auto wait = c.peerGone ? 60s : 300ms;
        EXPECT_EQ(exchangeCommand(commands.write(), answers.read(), LINK_STATUS, {}, kShort, wait, &gone),
                  std::nullopt);
        commands.closeWrite();
        browser.join();
    }
    // A buffer too small for the answer is refused before anything is sent.
    Pipe commands;
    Pipe answers;
    std::array<uint8_t, 8> small{};
    EXPECT_EQ(exchangeCommand(commands.write(), answers.read(), LINK_GETFOLDER, small, kShort, 300ms, nullptr),
              std::nullopt);
    uint8_t anything[1];
    EXPECT_EQ(readFully(commands.read(), anything, 100ms), PipeIo::TimedOut);
}

} // namespace
