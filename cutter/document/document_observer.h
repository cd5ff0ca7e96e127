#pragma once
// What the document tells its windows and asks of them. The shell's main frame and view
// implement it; every call has a harmless default so that headless users (tests, batch
// runs) attach only what they need.

#include <string>
#include <string_view>

namespace cutter {

class DocumentObserver {
public:
    virtual ~DocumentObserver() = default;

    // The view frees its display copies before the document picture is replaced.
    virtual void releaseDisplay() {}
    // Redraw every view of the document.
    virtual void updateAllViews() {}
    // The document's path name and title (the title bar and the recent-file list).
    virtual void pathNameChanged(std::string_view /*pathName*/, std::string_view /*title*/) {}
    // Pane 2 of the status bar.
    virtual void statusSizeChanged(std::string_view /*text*/) {}
    // The view's scroll sizes become the picture size.
    virtual void resetScrollSizes(int /*width*/, int /*height*/) {}
    // The picture was converted in place: the view rebuilds its display and chooses its
    // zoom as for a newly opened picture (its update and first-display routines).
    virtual void pictureConverted() {}
    // The picture was trimmed to a frame: the view empties its group tracker, refreshes
    // its selection status and rebuilds its display at the current zoom.
    virtual void pictureTrimmed() {}
    // The view runs its "store frame info" command (file dialog, store, clear the flag).
    // True when the frames were stored; false when the user cancelled the file dialog or
    // the store failed (the user has been told), and when nobody can store them.
    virtual bool storeFrameInfoRequested() { return false; }
    // The Save As dialog; an empty path when the user cancels it.
    virtual std::string chooseSavePath() { return {}; }
};

} // namespace cutter
