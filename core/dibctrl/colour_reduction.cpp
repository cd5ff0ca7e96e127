#include "core/dibctrl/colour_reduction.h"

#include "core/dib_ctrl.h"
#include "core/dibctrl/derived_dib.h"

#include <climits>

namespace core {

Picture reduce24to8With(const Picture& pic, const Conv24to8Function& reduce)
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
    if (reduce(src->pixels, int(src->stride), dst->row(0), int(dst->layout.stride), src->width,
               src->height, red, green, blue, kReducedColours) < 0)
        return {};
    for (uint32_t i = 0; i < kReducedColours; ++i)
        setPaletteEntry(dst->palette(), i, blue[i], green[i], red[i]);
    return out;
}

Picture CDibCtrl::Reduce24to8(const Picture& pic)
{
    orvik::CErrorDef reducer;
    return reduce24to8With(pic, [&reducer](const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h,
                                           uint8_t* r, uint8_t* g, uint8_t* b, int colours) {
        return reducer.Conv24to8(s, ss, d, ds, w, h, r, g, b, colours);
    });
}

} // namespace core
