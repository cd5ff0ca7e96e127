#pragma once
// CFileReductionToDIB: reads a large bilevel or grey picture straight into a reduced
// 8-bit grey record, one band of source rows at a time, so that the whole picture never
// exists in memory. It reads one-channel TIFF (1 or 8 bits), greyscale JPEG and bitmap or
// one-channel grey PSD; everything else (colour, other formats, pictures that would have
// to be enlarged) is declined with a null picture, and the caller loads the file whole.

#include "core/picture.h"

namespace browser {

class CFileReductionToDIB {
public:
    // The picture of the file fitted into boxWidth x boxHeight, or null (declined). The
    // ratio used, as a percentage, is stored through ratioPercent when given. Nothing
    // carries over from one call to the next; every file and library object opened for
    // the attempt is closed before it answers.
    core::Picture ReduceLoad(const char* path, int boxWidth, int boxHeight,
                             double* ratioPercent = nullptr);
};

} // namespace browser
