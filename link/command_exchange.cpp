#include "link/command_exchange.h"

#include "link/link_codes.h"

#include <algorithm>
#include <array>

namespace pipelink {

std::optional<int32_t> exchangeCommand(int toBrowser, int fromBrowser, int32_t code, std::span<uint8_t> buffer,
                                       const LinkTimeouts& timeouts, std::chrono::milliseconds replyWait,
                                       const std::atomic<bool>* peerGone)
{
    const size_t sent = requestPayloadBytes(code);
    const size_t answered = replyPayloadBytes(code);
    if (buffer.size() < std::max(sent, answered))
        return std::nullopt;

    // Bytes from an earlier, abandoned or unasked-for answer would be read as this one's.
    drainPending(fromBrowser);

    std::array<uint8_t, kLinkWordBytes + kLinkPathBytes> request{};
    putWord(request.data(), code);
    if (sent > 0) {
        std::copy_n(buffer.begin(), sent, request.begin() + kLinkWordBytes);
        request[kLinkWordBytes + sent - 1] = 0;
    }
    if (writeFully(toBrowser, std::span(request.data(), kLinkWordBytes + sent), timeouts.transfer, peerGone) !=
        PipeIo::Done)
        return std::nullopt;

    // The browser does the command's work before it sends the first byte of its answer.
    std::array<uint8_t, kLinkWordBytes> result{};
    if (answered > 0) {
        if (readFully(fromBrowser, buffer.first(1), replyWait, peerGone) != PipeIo::Done ||
            readFully(fromBrowser, buffer.subspan(1, answered - 1), timeouts.transfer, peerGone) != PipeIo::Done)
            return std::nullopt;
        if (code == LINK_GETFOLDER)
            buffer[kLinkPathBytes - 1] = 0;
        if (readFully(fromBrowser, result, timeouts.transfer, peerGone) != PipeIo::Done)
            return std::nullopt;
    } else if (readFully(fromBrowser, result, replyWait, peerGone) != PipeIo::Done) {
        return std::nullopt;
    }
    return takeWord(result.data());
}

} // namespace pipelink
