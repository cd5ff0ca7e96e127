#include "core/dib_ctrl.h"
#include "core/dibctrl/derived_dib.h"

#include <climits>

namespace core {

namespace {
constexpr int kReducedColours = 236;
}

Picture CDibCtrl::Reduce24to8(const Picture& pic)
{
    const auto src = inspectDib(pic);
    if (!src || src->bitCount != 24 || src->stride > uint32_t(INT_MAX))
        return {};
    NewDib spec = derivedDib(*src, src->width, src->height, 8);
    spec.paletteEntries = spec.clrUsed = kReducedColours;
    Picture out = createDib(spec);
    const auto dst = mutableDib(out);
    if (!dst)
        return {};

    uint8_t red[256] = {}, green[256] = {}, blue[256] = {};
    orvik::CErrorDef reducer;
    if (reducer.Conv24to8(src->pixels, int(src->stride), dst->row(0), int(dst->layout.stride),
                          src->width, src->height, red, green, blue, kReducedColours) < 0)
        return {};
    for (uint32_t i = 0; i < kReducedColours; ++i)
        setPaletteEntry(dst->palette(), i, blue[i], green[i], red[i]);
    return out;
}

} // namespace core
