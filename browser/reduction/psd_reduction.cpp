// PSD documents whose composite rows are bitmap or one grey channel, read row by row
// through the PSD reader, opened as the picture loader opens them: a document the full
// reader refuses still gives its stored composite.

#include "browser/reduction/band_reduction.h"
#include "browser/reduction/reduction_readers.h"
#include "core/loading/psd_load.h"
#include "psd/psd_reader.h"

#include <memory>

namespace browser {

namespace {

struct PsdCloser {
    void operator()(PsdContext* context) const { psd_close(context); }
};

} // namespace

core::Picture reducePsd(const char* path, int boxWidth, int boxHeight, double* ratio)
{
    PsdContext* opened = nullptr;
    if (core::OpenPsdDocument(&opened, path) != PSD_OK || !opened)
        return {};
    std::unique_ptr<PsdContext, PsdCloser> context(opened);
    const int layout = context->layout;
    if (layout != PSD_ROWS_1BIT && layout != PSD_ROWS_1CH && layout != PSD_ROWS_1CH_ALPHA)
        return {};
    const int width = context->width;
    const int height = context->height;
    if (width <= 0 || height <= 0)
        return {};
    const ReductionSize size = reductionSize(width, height, boxWidth, boxHeight);
    if (size.ratio > 1)
        return {};

    BandSource source;
    source.width = width;
    source.height = height;
    const bool bitmap = layout == PSD_ROWS_1BIT;
    source.bits = bitmap ? SourceBits::One : SourceBits::Eight;
    source.rowBytes = bitmap ? (size_t(width) + 7) / 8 : size_t(width);
    source.slotBytes = (source.rowBytes + 3) & ~size_t(3);
    source.xPelsPerMeter = pelsPerMeterFromInch(context->hres);
    source.yPelsPerMeter = pelsPerMeterFromInch(context->vres);
    int32_t nextRow = 0;
    PsdContext* handle = context.get();
    source.readRow = [&](uint8_t* slot) {
        if (psd_read_row(handle, slot, nextRow++) != PSD_OK)
            return false;
        // The document stores 1 for black; the averager counts white.
        if (bitmap) {
            for (size_t i = 0; i < source.slotBytes; ++i)
                slot[i] = uint8_t(255 - slot[i]);
        }
        return true;
    };
    core::Picture pic = reduceBands(source, size);
    *ratio = size.ratio;
    return pic;
}

} // namespace browser
