// Row delivery from the held image data.
#include "psd/psd_composite_transparency.h"
#include "psd/psd_image_data.h"
#include "psd/psd_packbits.h"

#include <cstring>

namespace psd {

namespace {

// Pixel-interleaves three or four planes; the common counts get loops of their own,
// which the compiler turns into wide shuffles.
void interleave(const uint8_t* const* planes, int count, size_t width, uint8_t* row)
{
    // Any count other than 3 takes the four-plane loop, which reads planes[3].
    const uint8_t* p0 = planes[0];
    const uint8_t* p1 = planes[1];
    const uint8_t* p2 = planes[2];
    if (count == 3) {
        for (size_t x = 0; x < width; ++x, row += 3) {
            row[0] = p0[x];
            row[1] = p1[x];
            row[2] = p2[x];
        }
        return;
    }
    const uint8_t* p3 = planes[3];
    for (size_t x = 0; x < width; ++x, row += 4) {
        row[0] = p0[x];
        row[1] = p1[x];
        row[2] = p2[x];
        row[3] = p3[x];
    }
}

// Decodes channel k's next compressed row into out (rowSize bytes) and moves on.
void unpackNextRow(PsdImageData& image, int k, uint8_t* out)
{
    // Each channel k has two forward-only cursors: nextEntry into the table of 16-bit big-endian
    // compressed row lengths, and nextRowData into the compressed bytes. When no full table entry
    // is left, the count is 0. The data cursor moves by what unpackBitsRow returns.
    const size_t held = image.size;
    const uint8_t* data = image.data.get();
    size_t count = 0;
    if (image.nextEntry[k] + 2 <= held) {
        count = size_t(data[image.nextEntry[k]] << 8 | data[image.nextEntry[k] + 1]);
        image.nextEntry[k] += 2;
    }
    const size_t at = image.nextRowData[k];
    image.nextRowData[k] += unpackBitsRow(data + at, held - at, count, out, image.rowSize);
}

} // namespace

// Writes the next row into row, one pixel's channels side by side, from either PackBits or raw
// planes. When transparencyColours is set, it then composites the alpha plane over white. Rows
// must be asked for in order, because every cursor only moves forward; nextRow counts the rows
// delivered.
void deliverRow(PsdImageData& image, int32_t width, uint8_t* row)
{
    const int planes = image.planes;
    if (image.packBits) {
        if (planes == 1) {
            unpackNextRow(image, 0, row);
        } else {
            const uint8_t* scratchRows[PsdImageData::kMaxPlanes] = {};
            for (int k = 0; k < planes; ++k) {
                // Each plane decodes into its own rowSize slice of scratch. With rowSize 100, for
                // example, plane 2 starts at offset 200.
                uint8_t* scratch = image.scratch.get() + size_t(k) * image.rowSize;
                unpackNextRow(image, k, scratch);
                scratchRows[k] = scratch;
            }
            interleave(scratchRows, planes, size_t(width), row);
        }
    } else {
        const uint8_t* planeRows[PsdImageData::kMaxPlanes] = {};
        for (int k = 0; k < planes; ++k) {
            // Raw rows are read in place from the held data, each channel's cursor moving rowSize
            // bytes per row.
            planeRows[k] = image.data.get() + image.nextRowData[k];
            image.nextRowData[k] += image.rowSize;
        }
        if (planes == 1)
            std::memcpy(row, planeRows[0], image.rowSize);
        else
            interleave(planeRows, planes, size_t(width), row);
    }
    if (image.transparencyColours > 0) {
        // The alpha channel comes right after the colour planes, so its cursor index and its
        // scratch slice are both numbered planes.
        const int slot = planes;
        const uint8_t* alpha;
        if (image.packBits) {
            uint8_t* scratch = image.scratch.get() + size_t(slot) * image.rowSize;
            unpackNextRow(image, slot, scratch);
            alpha = scratch;
        } else {
            alpha = image.data.get() + image.nextRowData[slot];
            image.nextRowData[slot] += image.rowSize;
        }
        putOverWhite(row, alpha, size_t(width), planes, image.transparencyColours);
    }
    ++image.nextRow;
}

} // namespace psd
