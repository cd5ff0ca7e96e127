// Arbitrary bytes through the cutter's picture loader: the first bytes choose the reader
// (BMP, JPEG, TIFF, GIF, PNG, PSD), as they do for a user's file.
#include "core/dib_ctrl.h"
#include "fuzz/scratch_file.h"

#include <chrono>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = fuzzing::writeScratch(data, size);
    if (!path)
        return 0;
    core::CDibCtrl ctrl;
    ctrl.setReporter([](std::string_view) {});
    ctrl.setOpenRetry({.attempts = 1, .delay = std::chrono::milliseconds(0)});
    ctrl.SetSizeLimit(9000, 9000);
    (void)ctrl.LoadPictureFile(path, int(size % 4));
    return 0;
}
