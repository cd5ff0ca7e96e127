/*
 * Helpers that open test documents through the reader's entry points and compute the rows those
 * documents should deliver. openBytes writes the bytes to a file in a testpic::TempDir and passes
 * the path to openFile, which keeps the status and context in an OpenedPsd. rows() then reads
 * every row through psd_read_row in order, with each buffer sized by layoutRowSize. expectedRow
 * rebuilds the same rows from the source planes and blends the colours over white when a
 * transparency plane is given.
 */
#include "psd/psd_test_open.h"

#include "support/temp_dir.h"

#include <algorithm>

namespace psdtest {

std::vector<Bytes> OpenedPsd::rows() const
{
    // Rows are read strictly from 0 upward, the only order psd_read_row accepts; a refusal yields
    // an empty vector rather than the rows read so far.
    std::vector<Bytes> out;
    if (!context)
        return out;
    for (int32_t y = 0; y < context->height; ++y) {
        Bytes row(layoutRowSize(context->layout, context->width));
        if (psd_read_row(context, row.data(), y) != PSD_OK)
            return {};
        out.push_back(std::move(row));
    }
    return out;
}

OpenedPsd openFile(const std::string& path, Opener open)
{
    OpenedPsd opened;
    opened.status = open(&opened.context, path.c_str());
    return opened;
}

OpenedPsd openBytes(const Bytes& bytes, Opener open)
{
    testpic::TempDir dir;
    const std::string path = dir.file("test.psd");
    writeFile(path, bytes);
    return openFile(path, open);
}

int openStatus(const Bytes& bytes) { return openBytes(bytes).status; }

size_t layoutRowSize(int layout, int width)
{
    switch (layout) {
    // Bitmap rows pack 8 pixels per byte, rounded up: width 13 gives 2 bytes.
    case PSD_ROWS_1BIT: return (size_t(width) + 7) / 8;
    case PSD_ROWS_1CH:
    case PSD_ROWS_1CH_ALPHA: return size_t(width);
    case PSD_ROWS_3CH:
    case PSD_ROWS_3CH_ALPHA: return 3 * size_t(width);
    // The four-channel layouts, with or without alpha, and any other value take 4 bytes per pixel.
    default: return 4 * size_t(width);
    }
}

Bytes expectedRow(int layout, const std::vector<Plane>& planes, int width, int y, int transparency)
{
    // Bitmap rows are copied straight from plane 0 with no blending.
    if (layout == PSD_ROWS_1BIT) {
        const size_t rowSize = (size_t(width) + 7) / 8;
        return Bytes(planes[0].begin() + long(size_t(y) * rowSize), planes[0].begin() + long(size_t(y + 1) * rowSize));
    }
    // Relies on the layout constants being ordered one-, three-, then four-sample; the alpha
    // layouts deliver no alpha sample.
    const int count = layout <= PSD_ROWS_1CH_ALPHA ? 1 : layout <= PSD_ROWS_3CH_ALPHA ? 3 : 4;
    const int colours = count == 1 ? 1 : 3;
    Bytes row;
    for (int x = 0; x < width; ++x) {
        const size_t i = size_t(y) * size_t(width) + size_t(x);
        // Without a transparency plane every pixel counts as opaque, so samples pass through
        // unchanged.
        const int alpha = transparency >= 0 ? planes[size_t(transparency)][i] : 255;
        for (int k = 0; k < count; ++k) {
            const int stored = planes[size_t(k)][i];
            // For grey, stored 100 with alpha 128 gives (12800 + 32385 + 127) / 255 = 177. For
            // RGB, stored 10 with alpha 200 gives max(10, 55) = 55. A fourth sample, such as
            // CMYK's K, is never blended.
            if (k >= colours || alpha == 255)
                row.push_back(uint8_t(stored));
            else if (colours == 1)
                row.push_back(uint8_t((stored * alpha + 255 * (255 - alpha) + 127) / 255));
            else
                row.push_back(uint8_t(std::max(stored, 255 - alpha)));
        }
    }
    return row;
}

} // namespace psdtest
