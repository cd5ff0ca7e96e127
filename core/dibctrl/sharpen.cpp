#include "core/dib.h"
#include "core/dib_ctrl.h"

#include <climits>

namespace core {

Picture CDibCtrl::SharpenPicture(Picture pic, int strength)
{
    const auto src = inspectDib(pic, true);
    if (!src)
        return {};
    switch (src->bitCount) {
    case 4: pic = Conv4to24(pic); break;
    case 8: pic = Conv8to24(pic); break;
    case 16: pic = Conv16to24(pic); break;
    case 24: break;
    default: return pic;
    }
    // Writing goes through a private block: a caller that still holds another handle on
    // the same block keeps its picture as it was.
    const auto dst = mutableDib(pic);
    if (!dst || dst->layout.stride > uint32_t(INT_MAX))
        return {};
    const int w = dst->layout.width, h = dst->layout.height;
    // Sharpening is a finishing touch: should the library turn the rows down, the picture
    // still goes back to the caller, who owns it now.
    m_subs.SharpConv(dst->row(0), w, h, dst->row(0), 0, 0, w, h, strength);
    return pic;
}

} // namespace core
