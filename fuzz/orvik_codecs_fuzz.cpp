// Every file reader of the imaging library (JPEG, TIFF, GIF, gzip) over one input. The
// readers take paths, so the input goes through the run's scratch file first.
#include "core/dib.h"
#include "core/orvik32.h"
#include "fuzz/scratch_file.h"

#include <cstdlib>
#include <span>

namespace {

// Hostile headers may ask for records of gigabytes, which is legal; the fuzzer only
// exercises records it can afford.
constexpr size_t kMaxRecord = size_t(64) << 20;

// A record a loader reported as written must be one the rest of the system accepts.
void checkRecord(core::Picture& record, int result)
{
    if (result == 0 && !core::inspectDib(record))
        std::abort();
}

void runJpeg(const char* path)
{
    orvik::CJpgLoad codec;
    size_t size = 0;
    if (codec.JpgOpen(path, &size) < 0 || size > kMaxRecord)
        return;
    core::Picture record = core::Picture::allocate(size);
    checkRecord(record, codec.JpgLoad(record.mutableBytes()));
}

void runTiff(const char* path)
{
    orvik::CTiffLoad codec;
    size_t size = 0;
    if (codec.TifOpen(path, &size) < 0 || size > kMaxRecord)
        return;
    core::Picture record = core::Picture::allocate(size);
    checkRecord(record, codec.TifLoad(record.mutableBytes()));
}

void runGif(const char* path)
{
    orvik::CGifLoad codec;
    const int64_t size = codec.GifOpen(path);
    if (size <= 0 || uint64_t(size) > kMaxRecord)
        return;
    core::Picture record = core::Picture::allocate(size_t(size));
    checkRecord(record, codec.GifLoad(record.mutableBytes()));
}

void runGzip(const char* path)
{
    orvik::CGzpack gz;
    const int64_t length = gz.GzInfo(path);
    if (length < 0 || uint64_t(length) > kMaxRecord)
        return;
    core::Picture block = core::Picture::allocate(size_t(length) + 1);
    // The length just counted must fit exactly; one byte less must be refused.
    if (gz.GzLoad(path, block.mutableBytes().first(size_t(length))) != 0)
        std::abort();
    if (length > 0 && gz.GzLoad(path, block.mutableBytes().first(size_t(length) - 1)) >= 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = fuzzing::writeScratch(data, size);
    if (!path)
        return 0;
    runJpeg(path);
    runTiff(path);
    runGif(path);
    runGzip(path);
    return 0;
}
