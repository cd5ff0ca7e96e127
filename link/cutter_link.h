#pragma once
// The cutter's end of the link: it starts the browser as its child with two pipes, tells
// it what to do and learns when it has ended. Commands are sent from one thread (the
// window's); only the launcher threads run beside it, each watching its own child.

#include "link/command_exchange.h"
#include "link/link_codes.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace pipelink {

inline constexpr std::string_view kBrowserNotStarted = "mirune が実行できませんでした。";

class CutterLink {
public:
    // Called on a launcher thread when the child it watches has ended; the window posts
    // the end to itself and calls OnBrowserEnded there.
    using EndedPoster = std::function<void(pid_t)>;
    // Shows a message to the user (on the calling thread).
    using Teller = std::function<void(std::string_view)>;

    // program: the browser's program file (FindBrowserProgram); empty when none was found.
    CutterLink(std::string program, EndedPoster postEnded, Teller tell, LinkTimeouts timeouts = {});
    ~CutterLink();
    CutterLink(const CutterLink&) = delete;
    CutterLink& operator=(const CutterLink&) = delete;

    // Starts the browser in link mode on the folder and restores its window; nothing while
    // the link is active. A program that cannot be started is told to the user.
    void LaunchBrowser(std::string_view folder);
    // Sends one command and returns the browser's result: -1 at once, sending nothing,
    // while the link is inactive or when a code that carries a path block has a buffer
    // smaller than kLinkPathBytes (LINK_GETRECT: kLinkRectBytes). A transfer that fails
    // or times out, or a child that ends meanwhile, ends the link and gives -1.
    int32_t SendBrowserCommand(int32_t code, std::span<uint8_t> buffer = {});
    // The end posted by a launcher thread: the link closes if that child is the linked one.
    void OnBrowserEnded(pid_t pid);

    bool active() const { return m_active; }
    pid_t browserPid() const { return m_pid; }
    bool pipesMade() const { return m_pipesMade; }
    const std::string& program() const { return m_program; }

private:
    struct Launch;

    bool makePipes();
    void closePipes();
    pid_t spawnBrowser(std::string_view folder);
    void endLink();
    void reapFinishedLaunches();
    // The thread that waits for one child to end and posts its end.
    static void BrowserLauncher(Launch& launch, const EndedPoster& postEnded);

    std::string m_program;
    EndedPoster m_postEnded;
    Teller m_tell;
    LinkTimeouts m_timeouts;
    // Pipe A carries the browser's answers, pipe B the cutter's commands. The cutter keeps
    // all four ends while the pipes exist; the child gets the read end of B and the write
    // end of A. Every end is close-on-exec, so no other child inherits one.
    int m_fromBrowser = -1; // A, read
    int m_browserWrites = -1; // A, write
    int m_browserReads = -1; // B, read
    int m_toBrowser = -1; // B, write
    bool m_pipesMade = false;
    bool m_active = false;
    bool m_answeredOnce = false;
    pid_t m_pid = 0;
    std::vector<std::unique_ptr<Launch>> m_launches;
};

} // namespace pipelink
