#include "core/dib_ctrl.h"
#include "core/dibctrl/derived_dib.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace core {

Picture CGreyEnlarger::Enlarge(const Picture& pic, double xFactor, double yFactor, int background)
{
    const auto src = inspectDib(pic);
    if (!src || src->bitCount != 8)
        return {};
    if (!(xFactor > 0 && yFactor > 0))
        return {};
    // Checked in floating point before the truncating conversion, which must not overflow.
    const double w = xFactor * src->width + 0.5;
    const double h = yFactor * src->height + 0.5;
    if (!(w >= 1 && h >= 1 && w < double(INT_MAX) && h < double(INT_MAX)))
        return {};
    const int dstW = int(w), dstH = int(h);

    NewDib spec = derivedDib(*src, dstW, dstH, 8);
    spec.paletteEntries = spec.clrUsed = spec.clrImportant = 256;
    Picture out = createDib(spec);
    const auto dst = mutableDib(out);
    if (!dst)
        return {};
    writeGreyPalette(dst->palette(), true);

    const uint8_t fill = uint8_t(std::clamp(background, 0, 255));
    const int srcW = src->width, srcH = src->height;
    std::vector<double> columnX(static_cast<size_t>(dstW));
    for (int i = 0; i < dstW; ++i)
        columnX[size_t(i)] = i / xFactor;

    // Rows are counted as stored; the mapping is the same either way up.
    for (int n = 0; n < dstH; ++n) {
        const double y = n / yFactor;
        const int y0 = int(y);
        const double fy = y - y0;
        uint8_t* d = dst->row(n);
        for (int i = 0; i < dstW; ++i) {
            const double x = columnX[size_t(i)];
            const int x0 = int(x);
            if (x < srcW - 1 && y < srcH - 1) {
                const double fx = x - x0;
                const uint8_t* r0 = src->row(y0) + x0;
                const uint8_t* r1 = src->row(y0 + 1) + x0;
                const double v = (1 - fx) * (1 - fy) * r0[0] + fx * (1 - fy) * r0[1]
                                 + (1 - fx) * fy * r1[0] + fx * fy * r1[1];
                d[i] = uint8_t(std::clamp(int(v), 0, 255));
            } else if (x0 < srcW && y0 < srcH) {
                d[i] = src->row(y0)[x0];
            } else {
                d[i] = fill;
            }
        }
    }
    return out;
}

} // namespace core
