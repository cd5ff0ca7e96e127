#pragma once
// Where the browser's icon images come from. The windowed program draws the desktop's
// file-type icons; tests give plain coloured squares.

#include "core/picture.h"

#include <string>

namespace browser {

// Icon resources the lists start with.
inline constexpr int kFolderIconId = 142;   // image 0, a yellow folder
inline constexpr int kDocumentIconId = 148; // image 1, the generic document

class IconSource {
public:
    virtual ~IconSource() = default;
    // The 32 x 32 icon of the file at path (the desktop's icon for its type), drawn on
    // white as a 24-bit picture; null when there is none.
    virtual core::Picture fileIcon(const std::string& path) = 0;
    // One of the icon resources above, as a 24-bit picture; null when there is none.
    virtual core::Picture resourceIcon(int id) = 0;
};

} // namespace browser
