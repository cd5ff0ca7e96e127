// The EXIF block a TIFF output carries: read it, and lay its directories out in both
// byte orders at an odd-sized file's end.
#include "core/imaging/tiff_exif.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const orvik::TiffExif exif = orvik::tiffExifFromBlock({data, size});
    for (const bool big : {false, true}) {
        (void)orvik::layOutExifDirectory(exif.exif, 1000, big, exif.bigEndian);
        (void)orvik::layOutExifDirectory(exif.gps, 0xFFFFFF00u, big, exif.bigEndian);
    }
    return 0;
}
