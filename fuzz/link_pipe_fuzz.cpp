// Arbitrary bytes on the link's pipes. The first byte chooses the side: even, the bytes
// are what a cutter sends to the browser's pipe reader; odd, they are a browser's answer
// to one command of the cutter. Every path block handed on must end within its 260 bytes,
// only codes 1-9 may reach the window, and no transfer may wait for bytes that never come.
#include "link/command_exchange.h"
#include "link/link_codes.h"
#include "link/pipe_reader.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

using namespace pipelink;

namespace {

constexpr std::chrono::milliseconds kBound{20};

class CheckingWindow : public LinkCommandTarget {
public:
    int32_t OnLinkCommand(int32_t code, std::span<uint8_t> buffer) override
    {
        if (!isLinkCode(code))
            std::abort();
        if (code == LINK_SETFOLDER &&
            (buffer.size() != kLinkPathBytes || std::memchr(buffer.data(), 0, buffer.size()) == nullptr))
            std::abort();
        if (code == LINK_GETFOLDER) // a folder longer than the block
            std::memset(buffer.data(), 'f', buffer.size());
        return code == LINK_STATUS ? 3 : 0;
    }
};

void feedReader(const uint8_t* data, size_t size)
{
    int commands[2];
    int answers[2];
    if (::pipe2(commands, O_CLOEXEC) != 0 || ::pipe2(answers, O_CLOEXEC) != 0)
        std::abort();
    std::thread cutter([&] {
        writeFully(commands[1], std::span(data, size), std::chrono::seconds(5));
        ::close(commands[1]);
    });
    std::thread drain([&] {
        uint8_t scrap[512];
        while (::read(answers[0], scrap, sizeof scrap) > 0) {
        }
    });
    CheckingWindow window;
    {
        PipeReader reader(commands[0], answers[1], window, [](std::function<void()> work) { work(); }, kBound);
        reader.start();
        while (reader.running())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ::close(answers[1]);
    cutter.join();
    drain.join();
    ::close(commands[0]);
    ::close(answers[0]);
}

void answerCutter(int32_t code, const uint8_t* data, size_t size)
{
    int commands[2];
    int answers[2];
    if (::pipe2(commands, O_CLOEXEC) != 0 || ::pipe2(answers, O_CLOEXEC) != 0)
        std::abort();
    std::thread browser([&] {
        std::array<uint8_t, kLinkWordBytes + kLinkPathBytes> request{};
        if (readFully(commands[0], std::span(request.data(), kLinkWordBytes + requestPayloadBytes(code)),
                      std::chrono::seconds(5)) == PipeIo::Done)
            writeFully(answers[1], std::span(data, size), std::chrono::seconds(5));
        ::close(answers[1]);
    });
    std::array<uint8_t, kLinkPathBytes> block;
    block.fill('p');
    const LinkTimeouts bounds{kBound, kBound, kBound};
    const auto result = exchangeCommand(commands[1], answers[0], code, block, bounds, kBound, nullptr);
    if (result && code == LINK_GETFOLDER && block[kLinkPathBytes - 1] != 0)
        std::abort();
    browser.join();
    for (int fd : {commands[0], commands[1], answers[0]})
        ::close(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 16384)
        return 0;
    if ((data[0] & 1) == 0)
        feedReader(data + 1, size - 1);
    else
        answerCutter(int32_t(data[1] % 11), data + 2, size - 2);
    return 0;
}
