#pragma once
// What building a catalog shows the user: the wait cursor, messages, and the progress
// dialog with its bar, the current name, the last cell made and a cancel button. The
// windowed program shows the real thing; tests record every call.

#include "core/picture.h"

#include <string>
#include <string_view>
#include <vector>

namespace browser {

class BuildFeedback {
public:
    virtual ~BuildFeedback() = default;

    // A message box with the program's caption.
    virtual void tell(std::string_view text) = 0;
    // A message about one file or folder: a message box shows the text alone, as every
    // box of the system; a run without a window names the path with it.
    virtual void tellAbout(std::string_view /*path*/, std::string_view text) { tell(text); }
    // A picture whose thumbnail could not be made from its file (it shows an icon): what
    // the loader said about it, in order, possibly nothing.
    virtual void pictureNotRead(std::string_view path, const std::vector<std::string>& messages)
    {
        for (const std::string& text : messages)
            tellAbout(path, text);
    }
    virtual void beginWait() {}
    virtual void endWait() {}

    // A build begins and ends: the windowed program takes no commands in between, but
    // keeps painting and answering.
    virtual void buildStarted() {}
    virtual void buildEnded() {}

    // The progress dialog, shown with a bar of 0 to range.
    virtual void openProgress(int range) = 0;
    // True once the user asked the build to stop: the dialog's cancel button, or closing
    // the window. Asked before each entry and while the build waits for a thumbnail,
    // whether the dialog is shown or not; the windowed program handles its pending events
    // here, so it answers while the build runs.
    virtual bool progressCancelled() = 0;
    // After each entry: the entry's name, and the bar one step on.
    virtual void stepProgress(std::string_view name) = 0;
    // The small cell just made (a thumbnail or an icon).
    virtual void showCell(const core::Picture& smallCell) = 0;
    virtual void closeProgress() = 0;

    // The folder was listed: the windowed program adds it to its recent-file list.
    virtual void folderListed(const std::string& /*folder*/) {}
};

} // namespace browser
