#include "cutter/view/status_text.h"

#include <cstdio>

namespace cutter {

std::string selectionStatusText(const CTrimoraDoc& doc)
{
    if (doc.SelectedCount() != 1)
        return {};
    for (int i = 0; i < kFrameLimit; ++i) {
        const WkFrame& frame = doc.GetFrame(i);
        if (frame.state != kFrameSelected)
            continue;
        char text[96];
        std::snprintf(text, sizeof text, "  X=%d, Y=%d, W=%d, H=%d", frame.rect.left, frame.rect.top,
                      frame.rect.width(), frame.rect.height());
        return text;
    }
    return {};
}

} // namespace cutter
