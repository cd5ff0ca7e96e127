// Arbitrary bytes behind a BMP mark, so that every input takes the loader's BMP path: the
// headers are checked against the file before the file becomes a picture record, and
// the record then goes through a conversion and a crop.
#include "core/dib.h"
#include "core/dib_ctrl.h"
#include "fuzz/quiet_loader.h"
#include "fuzz/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = fuzzing::writeScratch(data, size, "BM");
    if (!path)
        return 0;
    core::CDibCtrl ctrl;
    fuzzing::quieten(ctrl);
    const core::Picture pic = ctrl.LoadPictureFile(path, 0);
    if (auto l = core::inspectDib(pic)) {
        (void)ctrl.Conv8to24(pic);
        (void)ctrl.CropPicture({1, 1, l->width, l->height}, pic);
    }
    return 0;
}
