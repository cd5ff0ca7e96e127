/*
 * Makes the thumbnail for a request. It tries the streamed composite path first. If that gives
 * nothing, it loads the picture with the general loader, capped at kLargestSide and opened once.
 * It then shrinks the picture to the square with FitPicture only when fittedSides says it is too
 * big. Finally it widens 1-, 4-, 8- and 16-bit results to 24 bits.
 */
#include "thumbnailer/thumbnail_maker.h"

#include "core/dib.h"
#include "core/dib_ctrl.h"
#include "thumbnailer/composite_thumbnail.h"

#include <algorithm>
#include <chrono>

namespace thumbnailer {

Thumbnail makeThumbnail(const ThumbnailRequest& request)
{
    Thumbnail result;
    // A null path or a size below 1 gives an empty thumbnail without opening the file.
    if (!request.path || request.size < 1)
        return result;
    // The quick path's result already carries its own source sides.
    if (std::optional<Thumbnail> quick = compositeThumbnail(request.path, request.size))
        return std::move(*quick);
    core::CDibCtrl dib;
    dib.setReporter(request.report);
    dib.SetSizeLimit(kLargestSide, kLargestSide);
    // A file manager asks for files that are there: one attempt, no waiting.
    dib.setOpenRetry(core::OpenRetry::once());
    core::Picture picture = dib.LoadPictureFile(request.path, 0);
    if (!picture)
        return result;
    const auto loaded = core::inspectDib(picture);
    if (!loaded)
        return result;
    result.sourceWidth = loaded->width;
    result.sourceHeight = loaded->height;

    const Sides sides = fittedSides(loaded->width, loaded->height, request.size);
    // Differing sides mean the picture is larger than the square, and only then is it reduced.
    if (sides.width != loaded->width || sides.height != loaded->height) {
        picture = dib.FitPicture(picture, request.size, request.size);
        if (!picture)
            return result;
    }
    // The reductions keep grey and two-level pictures in 8 bits; the file is written in colour.
    const auto fitted = core::inspectDib(picture);
    if (!fitted)
        return result;
    switch (fitted->bitCount) {
    case 1: picture = dib.Conv1to24(picture); break;
    case 4: picture = dib.Conv4to24(picture); break;
    case 8: picture = dib.Conv8to24(picture); break;
    case 16: picture = dib.Conv16to24(picture); break;
    // Other bit counts pass through unchanged.
    default: break;
    }
    result.picture = std::move(picture);
    return result;
}

} // namespace thumbnailer
