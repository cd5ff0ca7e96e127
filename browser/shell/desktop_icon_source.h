#pragma once
// The browser's icons from the desktop: a file's icon by its type (the icon theme, or
// the style's generic file icon), and the yellow folder and the plain document drawn
// for the first two images of every list.

#include "browser/catalog/icon_source.h"

namespace browser {

class DesktopIconSource : public IconSource {
public:
    core::Picture fileIcon(const std::string& path) override;
    core::Picture resourceIcon(int id) override;
};

} // namespace browser
