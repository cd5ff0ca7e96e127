// The browser's check of a start in link mode: the token byte for byte, and descriptors
// that must be open pipes.
#include "link/link_codes.h"
#include "link/link_start.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>

using namespace pipelink;

TEST(LinkStart, TokenMustMatchExactly)
{
    EXPECT_TRUE(IsLinkToken(kLinkToken));
    std::string lower(kLinkToken);
    lower[0] = char(std::tolower(lower[0]));
    // Each variant must be refused: the first byte lowered, only the first 8 bytes, one byte
    // added, and the empty string.
    for (const std::string& other : {lower, std::string(kLinkToken.substr(0, 8)), std::string(kLinkToken) + "X",
                                     std::string()}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(IsLinkToken(other));
    }
}

TEST(LinkStart, OnlyOpenPipesAreTakenAndTheyBecomeCloseOnExec)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // An open descriptor that is not a pipe, so the check must look at the descriptor's type and
    // not only whether it is open.
    const int file = ::open("/dev/null", O_RDONLY);
    const std::string readArg = std::to_string(fds[0]);
    const std::string writeArg = std::to_string(fds[1]);
    // Rejected pairs: empty, trailing text, negative, leading space, a non-pipe, a number with
    // nothing open, the same end twice, and a number beyond int.
    for (const auto& [read, write] : std::initializer_list<std::pair<std::string, std::string>>{
             {"", writeArg}, {readArg + "x", writeArg}, {"-1", writeArg}, {" " + readArg, writeArg},
             {readArg, std::to_string(file)}, {readArg, "99999"}, {readArg, readArg},
             {readArg, "99999999999999999999"}}) {
        SCOPED_TRACE(read + " " + write);
        EXPECT_FALSE(AdoptLinkDescriptors(read, write).has_value());
    }
    const auto taken = AdoptLinkDescriptors(readArg, writeArg);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->readFd, fds[0]);
    EXPECT_EQ(taken->writeFd, fds[1]);
    // ::pipe set no FD_CLOEXEC, so this flag can only come from AdoptLinkDescriptors.
    EXPECT_NE(::fcntl(fds[0], F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_NE(::fcntl(fds[1], F_GETFD) & FD_CLOEXEC, 0);
    ::close(fds[0]);
    ::close(fds[1]);
    ::close(file);
}
