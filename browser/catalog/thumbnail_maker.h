#pragma once
// Turns one picture file into its two thumbnail cells. Each decoding worker owns one
// maker, so nothing in it is shared between threads; the loader's messages are collected
// and handed to the main thread with the result.

#include "browser/catalog/cell_maker.h"
#include "browser/reduction/file_reduction_to_dib.h"
#include "core/dib_ctrl.h"

#include <optional>
#include <string>
#include <vector>

namespace browser {

// The box the reduction loader fits a thumbnail's source into.
inline constexpr int kThumbSourceBox = 200;

struct ThumbnailResult {
    bool pictureObtained = false;
    std::optional<CellPair> cells;      // when the picture was obtained and both cells made
    std::vector<std::string> messages;  // the loader's messages, in order
};

class ThumbnailMaker {
public:
    // With scaledColourJpeg a colour JPEG is decoded at a reduced DCT scale that keeps both
    // sides at least twice the large cell's; otherwise whole.
    explicit ThumbnailMaker(bool scaledColourJpeg);

    // The picture to make cells from: the reduction loader's answer, a reduced colour JPEG,
    // or the whole picture; null after the loader's message (or silently for something
    // that is not a regular file, which is never opened).
    core::Picture LoadThumbSource(const std::string& source);

    ThumbnailResult make(const std::string& source, bool shortcut);

private:
    core::CDibCtrl m_picture{core::CDibCtrl::Flavour::Browser};
    CFileReductionToDIB m_reducer;
    bool m_scaledColourJpeg;
    std::vector<std::string> m_messages;
};

} // namespace browser
