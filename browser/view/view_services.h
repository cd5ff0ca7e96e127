#pragma once
// What the thumbnail view hands to the desktop: opening files with their default
// program, starting another browser, the trash, and the drop menu. The program uses the
// real ones; tests record the calls.

#include <QPoint>

#include <functional>
#include <string>

namespace browser {

// The choices of the right-button drop menu.
enum class DropChoice { Move, Copy, Shortcut, Cancel };

struct ViewServices {
    // Opens a file or folder with the desktop's default program.
    std::function<void(const std::string& path)> openWithDesktop;
    // Starts another browser on the folder, without waiting for it.
    std::function<void(const std::string& folder)> startBrowser;
    // Moves the item to the desktop's trash; false when it could not.
    std::function<bool(const std::string& path)> moveToTrash;
    // The drop menu at a screen point.
    std::function<DropChoice(const QPoint& globalPos)> chooseDrop;
    // The desktop's own services.
    static ViewServices desktop();
};

} // namespace browser
