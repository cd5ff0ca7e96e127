#pragma once
// The cutter's browser link over the pipes: what the window and its dialogs ask of the
// browser, spoken as link commands to the cutter's own child.

#include "cutter/dialogs/browser_link.h"
#include "link/cutter_link.h"

#include <string>

namespace cutter {

class BrowserPipeLink final : public BrowserLink {
public:
    // program: the browser's program file; postEnded and tell as for the pipe link.
    BrowserPipeLink(std::string program, pipelink::CutterLink::EndedPoster postEnded,
                    pipelink::CutterLink::Teller tell, pipelink::LinkTimeouts timeouts = {});

    bool isOpen() const override;
    // LINK_GETFOLDER; empty when the link is closed or gives no answer.
    std::string currentFolder() override;
    // LINK_SETFOLDER; a folder too long for the link's block is not sent (a shortened
    // path would name another folder).
    void showFolder(std::string_view folder) override;
    void quit() override;
    void launch(std::string_view folder) override;
    int windowState() override;
    void minimise() override;
    void restore() override;

    // The end of a child posted by its launcher thread.
    void browserEnded(pid_t pid) { m_link.OnBrowserEnded(pid); }
    pipelink::CutterLink& pipes() { return m_link; }

private:
    pipelink::CutterLink m_link;
};

} // namespace cutter
