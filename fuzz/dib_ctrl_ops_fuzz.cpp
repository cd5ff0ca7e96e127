// Every picture operation of CDibCtrl and the grey enlarger over one record taken as it
// stands, as a BMP file's bytes are. The first 8 bytes choose the arguments; the rest is
// the record.
#include "core/dib.h"
#include "core/dib_ctrl.h"

#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

// A picture an operation hands back must be a record the rest of the system accepts.
void checkResult(const core::Picture& pic)
{
    if (pic && !core::inspectDib(pic, true))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    const std::span<const uint8_t> args(data, 8);
    const core::Picture pic = core::Picture::fromBytes(std::span<const uint8_t>(data + 8, size - 8));

    core::CDibCtrl ctrl;
    ctrl.setReporter([](std::string_view) {});
    const core::CropRect rect{int8_t(args[0]), int8_t(args[1]), int8_t(args[2]), int8_t(args[3])};
    const double ratio = 0.05 + args[4] / 96.0; // 0.05 to about 2.7: reductions and enlargements
    const int threshold = args[5];

    checkResult(ctrl.CropPicture(rect, pic));
    checkResult(ctrl.Conv1to8Grey(pic));
    checkResult(ctrl.Conv4to8(pic));
    checkResult(ctrl.Conv1to24(pic));
    checkResult(ctrl.Conv4to24(pic));
    checkResult(ctrl.Conv8to24(pic));
    checkResult(ctrl.Conv16to24(pic));
    checkResult(ctrl.Reduce24to8(pic));
    checkResult(ctrl.Threshold24to1(pic, threshold));
    checkResult(ctrl.Threshold8to1(pic, threshold));
    (void)ctrl.HasColourPalette(pic);
    checkResult(ctrl.ScalePicture(pic, ratio));
    checkResult(ctrl.ScalePicture(pic, 1.0));
    checkResult(ctrl.FitPicture(pic, args[6] + 1, args[7] + 1));
    checkResult(ctrl.SharpenPicture(pic, 40));
    checkResult(core::CGreyEnlarger().Enlarge(pic, ratio, ratio, 255));
    return 0;
}
