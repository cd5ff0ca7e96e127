#pragma once
// Opening a TIFF file through libtiff with its messages kept away from the terminal:
// errors are counted for the caller, warnings dropped.

#include <tiffio.h>

#include <cstdint>
#include <vector>

namespace orvik {

struct TiffMessages {
    int errors = 0;
};

// TIFFOpen with per-handle message handlers. `messages` must outlive the handle.
TIFF* openTiff(const char* path, const char* mode, TiffMessages& messages);

// A zeroed buffer for one scanline of the current directory; empty when the size is
// unusable or memory cannot be had.
std::vector<uint8_t> scanlineBuffer(TIFF* tif);

} // namespace orvik
