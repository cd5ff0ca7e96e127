#pragma once
// What the thumbnail view hands to the desktop: opening files with their default
// program, starting another browser, the trash, the drop menu and running a drag. The
// program uses the real ones; tests record the calls.

#include "browser/fileops/delete_items.h"

#include <QPoint>
#include <Qt>

#include <functional>
#include <string>

class QDrag;

namespace browser {

// The choices of the right-button drop menu.
enum class DropChoice { Move, Copy, Shortcut, Cancel };

struct ViewServices {
    // Opens a file or folder with the desktop's default program.
    std::function<void(const std::string& path)> openWithDesktop;
    // Starts another browser on the folder, without waiting for it.
    std::function<void(const std::string& folder)> startBrowser;
    // Moves the item to the desktop's trash.
    TrashMover moveToTrash;
    // The drop menu at a screen point.
    std::function<DropChoice(const QPoint& globalPos)> chooseDrop;
    // Runs a drag of the view's items until it ends, whatever window it ends on; the
    // action the target took.
    std::function<Qt::DropAction(QDrag& drag, Qt::DropActions actions)> runDrag;
    // The desktop's own services.
    static ViewServices desktop();
};

} // namespace browser
