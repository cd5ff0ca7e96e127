#pragma once
// What the cutter's dialogs ask of the link with the browser: whether it is open, the
// browser's current folder, showing a folder, closing it, starting it. The pipe link
// implements it; until a browser is linked, NoBrowserLink answers as a closed link.

#include <string>
#include <string_view>

namespace cutter {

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
