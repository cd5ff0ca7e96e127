#pragma once
// Complete reads and writes on a pipe descriptor, bounded in time: a peer that stops
// reading or writing, or goes away, ends the transfer instead of holding the caller.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

namespace pipelink {

enum class PipeIo {
    Done,      // every byte went through
    TimedOut,  // the deadline passed first
    Closed,    // end of file, a broken pipe, or a descriptor that is not open
    Abandoned, // the stop flag was raised
    Failed,    // any other error of the system
};

using Clock = std::chrono::steady_clock;

// Waits in short slices so that a raised stop flag is seen quickly; stop may be null.
// A zero timeout on a read means "no bound": wait until data, end of file or stop.
PipeIo readFully(int fd, std::span<uint8_t> into, std::chrono::milliseconds timeout,
                 const std::atomic<bool>* stop = nullptr);
PipeIo writeFully(int fd, std::span<const uint8_t> bytes, std::chrono::milliseconds timeout,
                  const std::atomic<bool>* stop = nullptr);

// Reads and drops whatever is waiting on the descriptor now, without blocking: bytes a
// peer sent unasked must not be taken for the answer to the next command.
size_t drainPending(int fd);

// Little-endian 32-bit words as the pipe carries them.
void putWord(uint8_t* out, int32_t value);
int32_t takeWord(const uint8_t* in);

} // namespace pipelink
