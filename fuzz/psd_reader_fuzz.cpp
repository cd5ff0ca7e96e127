// psd_open and psd_open_composite on arbitrary bytes, then every row into a buffer of
// exactly the row's size.
#include "fuzz/scratch_file.h"
#include "psd/psd_reader.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

size_t rowSize(const PsdContext& ctx)
{
    const size_t width = size_t(ctx.width);
    switch (ctx.layout) {
    case PSD_ROWS_1BIT: return (width + 7) / 8;
    case PSD_ROWS_1CH:
    case PSD_ROWS_1CH_ALPHA: return width;
    case PSD_ROWS_3CH:
    case PSD_ROWS_3CH_ALPHA: return 3 * width;
    case PSD_ROWS_4CH:
    case PSD_ROWS_4CH_ALPHA: return 4 * width;
    default: std::abort(); // an opened context always has a layout
    }
}

void readAll(int (*open)(PsdContext**, const char*), const char* path, int32_t maxSide)
{
    PsdContext* ctx = nullptr;
    if (open(&ctx, path) != PSD_OK) {
        if (ctx)
            std::abort(); // a failed open stores a null context
        return;
    }
    if (ctx->width < 1 || ctx->width > maxSide || ctx->height < 1 || ctx->height > maxSide)
        std::abort();
    const uint32_t* palette = nullptr;
    const int entries = psd_palette(ctx, &palette);
    if (entries < 0 || (entries > 0 && !palette) || psd_colour_mode(ctx) < 0 || psd_depth(ctx) < 1)
        std::abort();
    std::vector<uint8_t> row(rowSize(*ctx));
    for (int32_t y = 0; y < ctx->height; ++y)
        if (psd_read_row(ctx, row.data(), y) != PSD_OK)
            std::abort();
    if (psd_read_row(ctx, row.data(), ctx->height) != PSD_ERR_ROW)
        std::abort();
    psd_close(ctx);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = fuzzing::writeScratch(data, size);
    if (!path)
        return 0;
    readAll(psd_open, path, PSD_MAX_SIDE);
    readAll(psd_open_composite, path, PSD_MAX_LARGE_SIDE);
    return 0;
}
