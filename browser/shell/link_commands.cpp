#include "browser/shell/link_commands.h"

#include "base/file_kind.h"
#include "browser/catalog/mirune_doc.h"
#include "browser/shell/main_frame.h"
#include "link/link_codes.h"
#include "link/pipe_io.h"
#include "shell_common/absolute_path.h"

#include <QTimer>

#include <algorithm>
#include <cstring>

namespace browser {
namespace {

constexpr int kBuildWaitMs = 100;

} // namespace

LinkCommands::LinkCommands(CMainFrame& frame, CMiruneDoc& doc) : m_frame(frame), m_doc(doc) {}

void LinkCommands::queue(std::function<void()> work)
{
    QMetaObject::invokeMethod(&m_frame, std::move(work), Qt::QueuedConnection);
}

int32_t LinkCommands::OnLinkCommand(int32_t code, std::span<uint8_t> buffer)
{
    using namespace pipelink;
    switch (code) {
    case LINK_MINIMIZE:
        m_frame.showMinimized();
        return 0;
    case LINK_RESTORE:
        m_frame.showNormal();
        return 0;
    case LINK_HIDE:
        m_frame.hide();
        m_hidden = true;
        return 0;
    case LINK_SHOW:
        m_frame.show();
        m_hidden = false;
        return 0;
    case LINK_STATUS:
        return (m_frame.isMinimized() ? kLinkStatusMinimised : 0) | (m_hidden ? kLinkStatusHidden : 0);
    case LINK_SETFOLDER:
        if (buffer.size() >= kLinkPathBytes)
            showFolder(std::string(reinterpret_cast<const char*>(buffer.data()),
                                   strnlen(reinterpret_cast<const char*>(buffer.data()), kLinkPathBytes - 1)));
        return 0;
    case LINK_QUIT:
        quit();
        return 0;
    case LINK_GETRECT: {
        if (buffer.size() < kLinkRectBytes)
            return 0;
        const QRect frame = m_frame.frameGeometry();
        const int32_t sides[4] = {frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1};
        for (int i = 0; i < 4; ++i)
            pipelink::putWord(buffer.data() + 4 * i, sides[i]);
        return 0;
    }
    case LINK_GETFOLDER: {
        if (buffer.size() < kLinkPathBytes)
            return 0;
        std::fill(buffer.begin(), buffer.end(), uint8_t(0));
        const std::string& folder = m_doc.folder();
        std::copy_n(folder.begin(), std::min(folder.size(), kLinkPathBytes - 1), buffer.begin());
        return 0;
    }
    default:
        return kLinkFailed;
    }
}

void LinkCommands::showFolder(const std::string& folder)
{
    if (m_doc.building()) {
        QTimer::singleShot(kBuildWaitMs, &m_frame, [this, folder] { showFolder(folder); });
        return;
    }
    // A relative folder means the same place as it does to the cutter, whose working
    // folder this program started in.
    if (!base::isFolder(folder))
        return;
    // Entered as the browser's own folder changes are: the list of the folder left is
    // dropped, so a file there is never shown with another folder's thumbnail.
    m_frame.openFolder(shell::absolutePath(folder));
}

void LinkCommands::quit()
{
    if (m_doc.building()) {
        QTimer::singleShot(kBuildWaitMs, &m_frame, [this] { quit(); });
        return;
    }
    // As the exit command: the window closes, the catalog is saved and the program ends.
    m_frame.close();
}

} // namespace browser
