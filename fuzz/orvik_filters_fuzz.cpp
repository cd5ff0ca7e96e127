// The imaging library's picture operations (every reduction, every quarter turn) over one
// record taken as it stands, as a BMP file's bytes are. The first byte chooses the
// reduction ratio; the rest is the record.
#include "core/dib.h"
#include "core/orvik32.h"

#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

// A picture an operation hands back must be a record the rest of the system accepts.
void checkResult(const core::Picture& pic)
{
    if (pic && !core::inspectDib(pic))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const double ratio = (data[0] + 1) / 257.0;
    const core::Picture pic = core::Picture::fromBytes(std::span<const uint8_t>(data + 1, size - 1));

    orvik::CDibCtrlSubs subs;
    checkResult(subs.ThinOutBmtoGrey(pic, ratio));
    checkResult(subs.ThinOutGreytoGrey(pic, ratio));
    checkResult(subs.ThinOutPaltoDir(pic, ratio));
    checkResult(subs.ThinOutDirtoDir(pic, ratio));
    checkResult(subs.ThinOutColtoCol(pic, ratio));
    checkResult(subs.ThinOutSimple(pic, ratio));

    orvik::CRotation rotation;
    for (int code = 1; code <= 3; ++code)
        checkResult(rotation.RotateDIB(code, pic));
    return 0;
}
