#include "cutter/shell/browser_pipe_link.h"

#include <algorithm>
#include <array>

namespace cutter {

using namespace pipelink;

BrowserPipeLink::BrowserPipeLink(std::string program, CutterLink::EndedPoster postEnded, CutterLink::Teller tell,
                                 LinkTimeouts timeouts)
    : m_link(std::move(program), std::move(postEnded), std::move(tell), timeouts)
{
}

bool BrowserPipeLink::isOpen() const
{
    return m_link.active();
}

std::string BrowserPipeLink::currentFolder()
{
    std::array<uint8_t, kLinkPathBytes> block{};
    if (m_link.SendBrowserCommand(LINK_GETFOLDER, block) != 0)
        return {};
    return reinterpret_cast<const char*>(block.data());
}

void BrowserPipeLink::showFolder(std::string_view folder)
{
    if (folder.size() >= kLinkPathBytes)
        return;
    std::array<uint8_t, kLinkPathBytes> block{};
    std::copy(folder.begin(), folder.end(), block.begin());
    m_link.SendBrowserCommand(LINK_SETFOLDER, block);
}

void BrowserPipeLink::quit()
{
    m_link.SendBrowserCommand(LINK_QUIT);
}

void BrowserPipeLink::launch(std::string_view folder)
{
    m_link.LaunchBrowser(folder);
}

int BrowserPipeLink::windowState()
{
    return m_link.SendBrowserCommand(LINK_STATUS);
}

void BrowserPipeLink::minimise()
{
    m_link.SendBrowserCommand(LINK_MINIMIZE);
}

void BrowserPipeLink::restore()
{
    m_link.SendBrowserCommand(LINK_RESTORE);
}

} // namespace cutter
