#include "cutter/cutout/progress_thumbnail.h"

#include "core/dib.h"
#include "core/png/png_load.h"
#include "cutter/cutout/fit_to_canvas.h"

namespace cutter {
namespace {

constexpr core::COLORREF kThumbnailBackground = 0xFFFFFF;
constexpr int kThumbnailSharpness = 60;

} // namespace

core::Picture progressThumbnail(core::CDibCtrl& dib, const core::Picture& fitted)
{
    core::Picture thumb = fitted;
    const auto layout = core::inspectDib(thumb);
    if (!layout)
        return {};
    if (layout->bitCount == 1)
        thumb = dib.Conv1to8Grey(thumb);
    thumb = dib.SharpenPicture(std::move(thumb), kThumbnailSharpness);
    return FitToCanvas(thumb, kThumbnailSide, kThumbnailSide, kThumbnailBackground);
}

core::Picture progressThumbnail(core::CDibCtrl& dib, const core::PngRecord& record)
{
    const core::PngRecord fitted = core::CPngLoad::FitRecord(record, kThumbnailSide, kThumbnailSide);
    if (!fitted)
        return {};
    core::Picture flat =
        core::CPngLoad::RecordToPicture(fitted, core::CPngLoad::AlphaMode::Blend, kThumbnailBackground);
    flat = dib.SharpenPicture(std::move(flat), kThumbnailSharpness);
    return FitToCanvas(flat, kThumbnailSide, kThumbnailSide, kThumbnailBackground);
}

} // namespace cutter
