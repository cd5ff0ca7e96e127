#pragma once
// The browser's side of a start in link mode: the token check and the two descriptors
// named on its command line.

#include <optional>
#include <string_view>

namespace pipelink {

struct LinkDescriptors {
    int readFd = -1;  // commands from the cutter
    int writeFd = -1; // answers to it
};

// True when the command line's token is the link's, byte for byte.
bool IsLinkToken(std::string_view token);

// The descriptors when both arguments are plain decimal numbers naming open pipes; they
// become close-on-exec, so that programs the browser starts do not hold the link. Empty
// otherwise: the browser then runs without the link.
std::optional<LinkDescriptors> AdoptLinkDescriptors(std::string_view readArg, std::string_view writeArg);

} // namespace pipelink
