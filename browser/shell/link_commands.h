#pragma once
// What the browser's window does with the cutter's link commands: minimise, restore, hide
// and show it, report its state, rectangle and folder, show another folder, or end. Runs
// on the window's thread; the pipe reader hands each command over.

#include "link/pipe_reader.h"

#include <QObject>

namespace browser {

class CMainFrame;
class CMiruneDoc;

class LinkCommands : public pipelink::LinkCommandTarget {
public:
    LinkCommands(CMainFrame& frame, CMiruneDoc& doc);

    int32_t OnLinkCommand(int32_t code, std::span<uint8_t> buffer) override;
    // Runs work on the window's thread, in its event loop; dropped once the window is gone.
    void queue(std::function<void()> work);

    bool hidden() const { return m_hidden; }

private:
    // The folder change and the end wait while the document is building (the build's
    // progress window lets queued commands in).
    void showFolder(const std::string& folder);
    void quit();

    CMainFrame& m_frame;
    CMiruneDoc& m_doc;
    bool m_hidden = false;
};

} // namespace browser
