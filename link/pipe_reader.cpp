/*
 * Runs the browser's command loop on its own thread. run reads a code word and any request
 * payload, passes the command to the window's thread through handOver, then writes the reply
 * payload and result word through answer. handOver and the queued function meet on a shared
 * PendingCommand's mutex and condition variable. stop() raises m_stop, which every wait in the
 * loop notices within about one slice, and the thread then ends.
 */
#include "link/pipe_reader.h"

#include "link/pipe_io.h"

#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace pipelink {
namespace {

constexpr std::chrono::milliseconds kStopCheck{50};

// One command on its way to the window's thread and back; shared, so that a reader
// stopped while the window still holds it leaves nothing dangling.
struct PendingCommand {
    int32_t code = 0;
    std::array<uint8_t, kLinkPathBytes> buffer{};
    size_t used = 0;
    int32_t result = 0;
    bool done = false;
    std::mutex mutex;
    std::condition_variable finished;
};

} // namespace

PipeReader::PipeReader(int readFd, int writeFd, LinkCommandTarget& target, MainThreadQueue queue,
                       std::chrono::milliseconds transfer)
    : m_readFd(readFd), m_writeFd(writeFd), m_target(target), m_queue(std::move(queue)), m_transfer(transfer)
{
}

PipeReader::~PipeReader()
{
    stop();
}

void PipeReader::start()
{
    // A second start while the thread exists does nothing; after stop has joined the thread the
    // reader can be started again.
    if (m_thread.joinable())
        return;
    m_stop = false;
    m_running = true;
    m_thread = std::thread([this] { run(); });
}

void PipeReader::stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    m_running = false;
}

void PipeReader::run()
{
    std::array<uint8_t, kLinkWordBytes> word{};
    std::array<uint8_t, kLinkPathBytes> buffer{};
    for (;;) {
        // Commands come when the user acts: the wait for a code has no bound.
        if (readFully(m_readFd, word, std::chrono::milliseconds::zero(), &m_stop) != PipeIo::Done)
            break;
        const int32_t code = takeWord(word.data());
        if (!isLinkCode(code)) {
            // An unknown code is still answered, with kLinkFailed and no payload, so the cutter's
            // wait for a result word ends.
            if (!answer({}, kLinkFailed))
                break;
            continue;
        }
        buffer.fill(0);
        // One buffer serves both directions: LINK_SETFOLDER and LINK_GETFOLDER get 260 bytes,
        // LINK_GETRECT 16, and the other codes an empty span.
        const size_t carried = std::max(requestPayloadBytes(code), replyPayloadBytes(code));
        const std::span<uint8_t> payload(buffer.data(), carried);
        if (requestPayloadBytes(code) > 0) {
            if (readFully(m_readFd, payload, m_transfer, &m_stop) != PipeIo::Done)
                break;
            // Whatever the cutter sent, the path ends within the block.
            buffer[kLinkPathBytes - 1] = 0;
        }
        if (code == LINK_QUIT) {
            // The answer goes first: the program ends once the window has the command.
            answer({}, 0);
            m_queue([&target = m_target] { target.OnLinkCommand(LINK_QUIT, {}); });
            break;
        }
        int32_t result = 0;
        if (!handOver(code, payload, result))
            break;
        if (code == LINK_GETFOLDER)
            buffer[kLinkPathBytes - 1] = 0;
        if (!answer(std::span<const uint8_t>(buffer.data(), replyPayloadBytes(code)), result))
            break;
    }
    m_running = false;
}

bool PipeReader::handOver(int32_t code, std::span<uint8_t> buffer, int32_t& result)
{
    // The command lives in a PendingCommand shared by this call and the queued function, so if
    // stop makes handOver return early, the window's thread still writes into a live object.
    auto pending = std::make_shared<PendingCommand>();
    pending->code = code;
    pending->used = buffer.size();
    std::copy(buffer.begin(), buffer.end(), pending->buffer.begin());
    m_queue([pending, &target = m_target] {
        const int32_t value =
            target.OnLinkCommand(pending->code, std::span<uint8_t>(pending->buffer.data(), pending->used));
        const std::lock_guard lock(pending->mutex);
        pending->result = value;
        pending->done = true;
        pending->finished.notify_all();
    });
    std::unique_lock lock(pending->mutex);
    while (!pending->done) {
        if (m_stop)
            return false;
        // Waking every kStopCheck lets a raised stop end the wait even when the window never runs
        // the function.
        pending->finished.wait_for(lock, kStopCheck);
    }
    // The window may have filled the buffer, as for LINK_GETRECT and LINK_GETFOLDER, so its bytes
    // are copied back for the reply.
    std::copy_n(pending->buffer.begin(), pending->used, buffer.begin());
    result = pending->result;
    return true;
}

bool PipeReader::answer(std::span<const uint8_t> payload, int32_t result)
{
    // The reply is the payload followed by the result word, so LINK_GETRECT sends 16 rectangle
    // bytes then 4, 20 in all; the array fits the largest, 264.
    std::array<uint8_t, kLinkPathBytes + kLinkWordBytes> reply{};
    std::copy(payload.begin(), payload.end(), reply.begin());
    putWord(reply.data() + payload.size(), result);
    return writeFully(m_writeFd, std::span<const uint8_t>(reply.data(), payload.size() + kLinkWordBytes), m_transfer,
                      &m_stop) == PipeIo::Done;
}

} // namespace pipelink
