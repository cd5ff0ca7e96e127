// Arbitrary bytes through the cutter's picture loader: the first bytes choose the reader
// (BMP, JPEG, TIFF, GIF, PNG, PSD), as they do for a user's file.
#include "core/dib_ctrl.h"
#include "fuzz/quiet_loader.h"
#include "fuzz/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = fuzzing::writeScratch(data, size);
    if (!path)
        return 0;
    core::CDibCtrl ctrl;
    fuzzing::quieten(ctrl);
    (void)ctrl.LoadPictureFile(path, int(size % 4));
    return 0;
}
