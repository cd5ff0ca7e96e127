#pragma once
// The browser's end of the link: a thread that reads the cutter's commands from the pipe,
// hands each to the window's thread and writes the answer once the window has done it.

#include "link/link_codes.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <thread>

namespace pipelink {

// What the window does with a command, on the window's thread. buffer is empty for the
// codes without a payload; LINK_SETFOLDER brings the path block (ending in NUL), and
// LINK_GETFOLDER and LINK_GETRECT a zeroed block of their size for the answer. The return
// value is the command's result (LINK_STATUS: its bits).
class LinkCommandTarget {
public:
    virtual ~LinkCommandTarget() = default;
    virtual int32_t OnLinkCommand(int32_t code, std::span<uint8_t> buffer) = 0;
};

class PipeReader {
public:
    // Runs a function on the window's thread later; the window's program queues it in its
    // event loop.
    using MainThreadQueue = std::function<void(std::function<void()>)>;

    // readFd, writeFd: the descriptors from the command line (pipe B's read end and pipe
    // A's write end). transfer bounds the rest of a command once its code has arrived, and
    // each answer.
    PipeReader(int readFd, int writeFd, LinkCommandTarget& target, MainThreadQueue queue,
               std::chrono::milliseconds transfer = std::chrono::milliseconds(5000));
    // Stops the thread and waits for it.
    ~PipeReader();
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;

    void start();
    void stop();
    // False once the thread has ended: LINK_QUIT, the cutter's pipe closed, a descriptor
    // that is not open, or a transfer that failed.
    bool running() const { return m_running; }

private:
    void run();
    // Hands the command to the window's thread and waits until it is done (or stop).
    bool handOver(int32_t code, std::span<uint8_t> buffer, int32_t& result);
    bool answer(std::span<const uint8_t> payload, int32_t result);

    int m_readFd;
    int m_writeFd;
    LinkCommandTarget& m_target;
    MainThreadQueue m_queue;
    std::chrono::milliseconds m_transfer;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};

} // namespace pipelink
