/*
 * Builds a thumbnail straight from a Photoshop document's stored composite image. It only does
 * this when the document is RGB with a three-channel row layout, or grey with a one-channel
 * layout. psd_read_row reads the rows one at a time, in order, and feeds them to
 * orvik::reduceByArea, which writes the 24-bit picture at the sides fittedSides gives. Any other
 * document, a row asked out of order or a failed read returns nothing, so the caller falls back to
 * the general loader.
 */
#include "thumbnailer/composite_thumbnail.h"

#include "core/dib.h"
#include "core/imaging/area_reducer.h"
#include "core/scaled_side.h"
#include "psd/psd_reader.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace thumbnailer {
namespace {

struct PsdCloser {
    void operator()(PsdContext* context) const { psd_close(context); }
};

} // namespace

Sides fittedSides(int width, int height, int size)
{
    // A picture that already fits keeps its own sides and is never enlarged.
    if (std::max(width, height) <= size)
        return {width, height};
    const double ratio = std::min(double(size) / width, double(size) / height);
    // One ratio for both sides keeps the aspect, and max(1, …) stops a thin side vanishing: 8000 x
    // 10 fitted to 100 gives a ratio of 0.0125, and 10 × 0.0125 is below 1.
    return {std::max(1, int(core::scaledSide(width, ratio))), std::max(1, int(core::scaledSide(height, ratio)))};
}

std::optional<Thumbnail> compositeThumbnail(const char* path, int size)
{
    PsdContext* opened = nullptr;
    if (psd_open_composite(&opened, path) != PSD_OK || !opened)
        return std::nullopt;
    // From here on, the context is closed on every return.
    const std::unique_ptr<PsdContext, PsdCloser> context(opened);
    const int mode = psd_colour_mode(context.get());
    const int layout = context->layout;
    int channels = 0;
    // The channel count also sets the row stride and chooses the pixel mapping in the writer
    // below.
    if (mode == PSD_MODE_RGB && layout == PSD_ROWS_3CH)
        channels = 3;
    else if (mode == PSD_MODE_GREY && layout == PSD_ROWS_1CH)
        channels = 1;
    else
        return std::nullopt;

    const int width = context->width, height = context->height;
    // Checked before any buffer is sized from these sides.
    if (width > PSD_MAX_LARGE_SIDE || height > PSD_MAX_LARGE_SIDE)
        return std::nullopt;
    const Sides sides = fittedSides(width, height, size);
    core::NewDib spec;
    spec.width = sides.width;
    spec.height = sides.height;
    core::Picture picture = core::createDib(spec);
    auto target = core::mutableDib(picture);
    if (!target)
        return std::nullopt;

    // One buffer is reused for every row; the size_t product keeps width × channels from
    // overflowing int.
    std::vector<uint8_t> row(size_t(width) * size_t(channels));
    int32_t delivered = 0;
    bool readable = true;
    const bool reduced = orvik::reduceByArea(
        width, height, sides.width, sides.height, channels,
        [&](int y) -> const uint8_t* {
            // Rows come in order; the reader refuses any other.
            if (readable && (y != delivered || psd_read_row(context.get(), row.data(), delivered++) != PSD_OK))
                readable = false;
            // After a failure the old buffer is still returned so the reduction can finish; the
            // cleared flag then rejects the result.
            return row.data();
        },
        [&](int y, const uint8_t* samples) {
            uint8_t* out = target->imageRow(y);
            for (int x = 0; x < sides.width; ++x, out += 3) {
                const uint8_t* s = samples + size_t(x) * size_t(channels);
                // the picture record keeps blue, green, red
                out[0] = channels == 3 ? s[2] : s[0];
                out[1] = channels == 3 ? s[1] : s[0];
                // Byte 2 gets red in colour, and the grey value in grey, so a grey pixel ends up
                // equal in all three bytes.
                out[2] = s[0];
            }
        });
    if (!reduced || !readable)
        return std::nullopt;
    // The source sides are the document's full sides, not the thumbnail's.
    return Thumbnail{std::move(picture), width, height};
}

} // namespace thumbnailer
