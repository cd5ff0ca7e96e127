/*
 * Checks the link token and turns the two descriptor arguments into descriptors the browser can
 * use. Each must parse as a whole non-negative decimal number naming an open FIFO, the two must
 * differ, and both are marked close-on-exec before being returned.
 */
#include "link/link_start.h"

#include "link/link_codes.h"

#include <charconv>
#include <fcntl.h>
#include <sys/stat.h>

namespace pipelink {
namespace {

std::optional<int> pipeDescriptor(std::string_view text)
{
    int fd = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fd);
    // Trailing text such as "5x" leaves end short of the text's end, so the argument is rejected.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || fd < 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISFIFO(info.st_mode))
        return std::nullopt;
    return fd;
}

} // namespace

bool IsLinkToken(std::string_view token)
{
    return token == kLinkToken;
}

std::optional<LinkDescriptors> AdoptLinkDescriptors(std::string_view readArg, std::string_view writeArg)
{
    const std::optional<int> readFd = pipeDescriptor(readArg);
    const std::optional<int> writeFd = pipeDescriptor(writeArg);
    if (!readFd || !writeFd || *readFd == *writeFd)
        return std::nullopt;
    if (::fcntl(*readFd, F_SETFD, FD_CLOEXEC) != 0 || ::fcntl(*writeFd, F_SETFD, FD_CLOEXEC) != 0)
        return std::nullopt;
    return LinkDescriptors{*readFd, *writeFd};
}

} // namespace pipelink
