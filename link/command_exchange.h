#pragma once
// The cutter's half of one command: the code and its path block go to the browser, its
// answer comes back. Every step is bounded; a step that fails leaves the pipes in an
// unknown state, so the caller ends the link.

#include "link/pipe_io.h"

#include <chrono>
#include <optional>

namespace pipelink {

struct LinkTimeouts {
    // Each write, and each read of bytes the browser is already sending.
    std::chrono::milliseconds transfer{5000};
    // The browser's work before it answers an ordinary command.
    std::chrono::milliseconds reply{5000};
    // Before answering a new folder, or the first command after a start, the browser
    // lists a folder and makes its thumbnails.
    std::chrono::milliseconds folderWork{30000};
};

// Sends code (and for LINK_SETFOLDER the first kLinkPathBytes of buffer, its last byte
// sent as NUL), reads the browser's payload into buffer (LINK_GETFOLDER: kLinkPathBytes,
// always ending in NUL; LINK_GETRECT: kLinkRectBytes) and returns the result word. The
// reply may take up to replyWait. Empty when a transfer failed, timed out or peerGone was
// raised. buffer must hold the code's payload.
std::optional<int32_t> exchangeCommand(int toBrowser, int fromBrowser, int32_t code, std::span<uint8_t> buffer,
                                       const LinkTimeouts& timeouts, std::chrono::milliseconds replyWait,
                                       const std::atomic<bool>* peerGone);

} // namespace pipelink
