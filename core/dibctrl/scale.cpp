#include "core/dib_ctrl.h"
#include "core/dibctrl/derived_dib.h"
#include "core/scaled_side.h"

#include <algorithm>
#include <climits>

namespace core {

Picture CDibCtrl::ScalePicture(const Picture& pic, double ratio)
{
    // 32-bit pictures taken from BMP files as they are can still be reduced simply.
    const auto src = inspectDib(pic, true);
    if (!src)
        return {};
    if (ratio > 1)
        return EnlargePicture(pic, ratio);
    if (ratio == 1)
        return pic;

    Picture reduced;
    if (ratio > 0) {
        // Records read from BMP files may carry biSizeImage 0; only the simple reduction
        // is trusted with those.
        const bool sized = src->sizeImage != 0;
        if (src->bitCount == 1)
            reduced = m_subs.ThinOutBmtoGrey(pic, ratio);
        else if (src->bitCount == 8 && sized)
            reduced = HasColourPalette(pic) ? m_subs.ThinOutPaltoDir(pic, ratio)
                                            : m_subs.ThinOutGreytoGrey(pic, ratio);
        else if (src->bitCount == 16 && sized)
            reduced = m_subs.ThinOutDirtoDir(pic, ratio);
        else if (src->bitCount == 24 && sized)
            reduced = m_subs.ThinOutColtoCol(pic, ratio);
        else
            reduced = m_subs.ThinOutSimple(pic, ratio);
    }
    if (!reduced)
        ReportError("画像縮小に失敗しました");
    return reduced;
}

Picture CDibCtrl::EnlargePicture(const Picture& pic, double ratio)
{
    const auto src = inspectDib(pic);
    if (!src)
        return {};
    // Checked in floating point before the truncating conversion, which must not overflow.
    const double w = scaledSide(src->width, ratio);
    const double h = scaledSide(src->height, ratio);
    if (!(w >= 1 && h >= 1 && w < double(INT_MAX) && h < double(INT_MAX)))
        return {};

    // 16-bit pictures are smoothed as 24-bit colour; 1- and 4-bit ones as 8-bit indices.
    Picture source;
    switch (src->bitCount) {
    case 1: source = Conv1to8Grey(pic); break;
    case 4: source = Conv4to8(pic); break;
    case 8: case 24: source = pic; break;
    case 16: source = Conv16to24(pic); break;
    default: return {};
    }
    const auto in = inspectDib(source);
    if (!in || in->stride > uint32_t(INT_MAX))
        return {};

    Picture out = createDib(derivedDib(*src, int(w), int(h), 24));
    const auto dst = mutableDib(out);
    if (!dst)
        return {};

    int result;
    if (in->bitCount == 24) {
        result = m_subs.Smooth24(in->pixels, 1, dst->row(0), in->width, in->height, int(w), int(h),
                                 nullptr, nullptr, nullptr);
    } else {
        uint8_t blue[256] = {}, green[256] = {}, red[256] = {};
        const uint32_t entries = std::min(in->paletteEntries, 256u);
        for (uint32_t i = 0; i < entries; ++i)
            in->paletteEntry(i, blue[i], green[i], red[i]);
        result = m_subs.Smooth24(in->pixels, 0, dst->row(0), in->width, in->height, int(w), int(h),
                                 blue, green, red);
    }
    if (result < 0)
        return {};
    return out;
}

Picture CDibCtrl::FitPicture(const Picture& pic, int width, int height, double* outRatio)
{
    const auto src = inspectDib(pic, true);
    if (!src)
        return {};
    const double ratio = std::min(double(width) / src->width, double(height) / src->height);
    if (outRatio)
        *outRatio = ratio;
    return ScalePicture(pic, ratio);
}

} // namespace core
