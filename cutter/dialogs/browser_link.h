#pragma once
// What the cutter's dialogs ask of the link with the browser: whether it is open, the
// browser's current folder, showing a folder, closing it, starting it. The pipe link
// implements it; until a browser is linked, NoBrowserLink answers as a closed link.

#include <string>
#include <string_view>

namespace cutter {

// The cutter's settings of the link, in section "Settings": whether the browser was
// linked at the last exit, and the folder it starts on.
inline constexpr std::string_view kBrowserSettingsSection = "Settings";
inline constexpr std::string_view kBrowserAutoStartKey = "MIRUNEAUTOSTART";
inline constexpr std::string_view kBrowserRootKey = "MIRUNEROOT";
// The start folder when none was remembered: the root of the file system.
inline constexpr std::string_view kBrowserRootDefault = "/";

class BrowserLink {
public:
    virtual ~BrowserLink() = default;

    virtual bool isOpen() const = 0;
    // The browser's current folder; an empty string while the link is closed.
    virtual std::string currentFolder() = 0;
    // Makes the browser show the folder; no effect while the link is closed.
    virtual void showFolder(std::string_view folder) = 0;
    // Tells the browser to close; no effect while the link is closed.
    virtual void quit() = 0;
    // Starts the browser on the folder and opens the link (nothing while it is open).
    virtual void launch(std::string_view folder) = 0;

    // What the main window asks as it is minimised and restored: the browser window's
    // state (1 minimised, + 2 hidden; -1 while the link is closed), and keeping it in step.
    virtual int windowState() { return -1; }
    virtual void minimise() {}
    virtual void restore() {}
};

// The link of a cutter with no browser: always closed, starting one does nothing.
class NoBrowserLink final : public BrowserLink {
public:
    bool isOpen() const override { return false; }
    std::string currentFolder() override { return {}; }
    void showFolder(std::string_view) override {}
    void quit() override {}
    void launch(std::string_view) override {}
};

} // namespace cutter
