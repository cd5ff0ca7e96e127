#include "cutter/cutout/filter3x3.h"

#include "core/dib.h"
#include "cutter/document/document_messages.h"

#include <algorithm>

namespace cutter {

core::Picture Filter3x3(const core::Picture& pic, core::Prompter& prompter)
{
    const auto src = core::inspectDib(pic);
    if (!src || (src->bitCount != 8 && src->bitCount != 24))
        return {};
    // Headers, palette, edge rows and edge pixels are the source's.
    core::Picture result = core::Picture::fromBytes(pic.bytes());
    if (!result) {
        prompter.tell(doc_text::kOutOfMemory);
        return {};
    }
    const auto dst = core::mutableDib(result);
    if (!dst)
        return {};

    const int step = src->bitCount / 8;
    const int firstByte = step;
    const int endByte = (src->width - 1) * step;
    for (int r = 1; r + 1 < src->height; ++r) {
        const uint8_t* above = src->row(r + 1);
        const uint8_t* here = src->row(r);
        const uint8_t* below = src->row(r - 1);
        uint8_t* out = dst->row(r);
        for (int i = firstByte; i < endByte; ++i) {
            const int neighbours = above[i - step] + above[i] + above[i + step] + here[i - step]
                                   + here[i + step] + below[i - step] + below[i] + below[i + step];
            // 3.4 x centre - 0.3 x neighbours, in tenths: exact, so a flat area stays
            // flat instead of losing a level to binary rounding of 3.4 and 0.3.
            const int tenths = 34 * here[i] - 3 * neighbours;
            out[i] = uint8_t(std::clamp(tenths / 10, 0, 255));
        }
    }
    return result;
}

} // namespace cutter
