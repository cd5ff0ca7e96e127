// A browser end without a window for the launcher's tests: started as the cutter starts
// the browser, it checks its token, takes its descriptors and answers through the real
// pipe reader. It shows its folder argument, so the test sees the argument it received.
#include "link/link_start.h"
#include "tests/link/window_state_target.h"
#include "tests/link/window_thread.h"

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    // argv: folder "/pt" read write token
    if (argc != 6 || std::string(argv[2]) != "/pt" || !pipelink::IsLinkToken(argv[5]))
        return 2;
    const auto descriptors = pipelink::AdoptLinkDescriptors(argv[3], argv[4]);
    if (!descriptors)
        return 3;
    std::signal(SIGPIPE, SIG_IGN); // as the browser does in link mode
    linktest::WindowStateTarget target(argv[1]);
    {
        linktest::WindowThread window;
        pipelink::PipeReader reader(descriptors->readFd, descriptors->writeFd, target,
                                    [&window](std::function<void()> work) { window.queue(std::move(work)); });
        reader.start();
        while (reader.running())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Ended by LINK_QUIT, or by the cutter's pipe going away.
    return target.quit() ? 0 : 4;
}
