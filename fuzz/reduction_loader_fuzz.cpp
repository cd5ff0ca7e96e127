// Arbitrary bytes through the browser's thumbnail readers: the reduction loader (TIFF, grey
// JPEG, PSD chosen by the first bytes) into a box taken from the last byte and into the
// browser's 200 x 200, and the reduced-scale colour JPEG decoder.
#include "browser/jpeg/scaled_colour_jpeg.h"
#include "browser/reduction/file_reduction_to_dib.h"
#include "core/dib.h"
#include "fuzz/scratch_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = fuzzing::writeScratch(data, size);
    if (!path)
        return 0;
    browser::CFileReductionToDIB reducer;
    // Small boxes let the tiny pictures of a corpus through the ratio rule.
    const int box = size ? 1 + data[size - 1] % 40 : 1;
    for (const int side : {box, 200}) {
        const core::Picture pic = reducer.ReduceLoad(path, side, side);
        if (pic) {
            const auto layout = core::inspectDib(pic);
            if (!layout || layout->bitCount != 8 || layout->width > side || layout->height > side)
                std::abort();
        }
    }
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8)
        (void)browser::DecodeScaledColourJpeg(path, 1 + (size % 64));
    return 0;
}
