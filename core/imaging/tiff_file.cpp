#include "core/imaging/tiff_file.h"

#include <memory>
#include <new>
#include <mutex>

namespace orvik {

namespace {

int countError(TIFF*, void* userData, const char*, const char*, va_list)
{
    ++static_cast<TiffMessages*>(userData)->errors;
    return 1; // handled: the process-wide handler is not called
}

int dropWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct OptionsDeleter {
    void operator()(TIFFOpenOptions* o) const { TIFFOpenOptionsFree(o); }
};

} // namespace

TIFF* openTiff(const char* path, const char* mode, TiffMessages& messages)
{
    // A few of libtiff's messages bypass the per-handle handlers; the default process-wide
    // handlers would print those on stderr.
    static std::once_flag silenced;
    std::call_once(silenced, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
    std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), countError, &messages);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), dropWarning, nullptr);
    return TIFFOpenExt(path, mode, options.get());
}

std::vector<uint8_t> scanlineBuffer(TIFF* tif)
{
    const tmsize_t size = TIFFScanlineSize(tif);
    std::vector<uint8_t> line;
    if (size <= 0)
        return line;
    try {
        line.resize(size_t(size));
    } catch (const std::bad_alloc&) {
        line.clear();
    }
    return line;
}

} // namespace orvik
