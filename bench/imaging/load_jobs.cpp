// Loading whole files into pictures: our loader by type, ImageMagick's ReadImage and
// libvips's loaders (computed into memory), on the same files in the same run.
#include "bench/imaging/bench_inputs.h"
#include "bench/imaging/jobs.h"

#include "core/dib_ctrl.h"

#include <benchmark/benchmark.h>

#include <magick/MagickCore.h>
#include <vips/vips.h>

#include <cstring>
#include <functional>
#include <string>

namespace bench {
namespace {

using PathOf = const std::string& (*)(int, int);

struct LoadJob {
    const char* name;
    PathOf file;
    int width, height;
};

const LoadJob kLoadJobs[] = {
    {"load PNG 8000x6000", photoPng, 8000, 6000},
    {"load JPEG 3000x2000", photoJpeg, 3000, 2000},
    {"load LZW TIFF 3000x2000", photoTiff, 3000, 2000},
    {"load GIF 3000x2000", photoGif, 3000, 2000},
};

void loadOurs(benchmark::State& state, LoadJob job)
{
    const std::string& path = job.file(job.width, job.height);
    core::CDibCtrl ctrl;
    for (auto _ : state) {
        core::Picture pic = ctrl.LoadPictureFile(path.c_str(), 0);
        if (!pic)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(pic.data());
    }
}

void loadMagick(benchmark::State& state, LoadJob job)
{
    const std::string& path = job.file(job.width, job.height);
    ExceptionInfo* exception = AcquireExceptionInfo();
    ImageInfo* info = CloneImageInfo(nullptr);
    std::strncpy(info->filename, path.c_str(), MagickPathExtent - 1);
    for (auto _ : state) {
        Image* image = ReadImage(info, exception);
        if (!image)
            state.SkipWithError("ImageMagick read failed");
        else
            DestroyImage(image);
    }
    DestroyImageInfo(info);
    DestroyExceptionInfo(exception);
}

void loadVips(benchmark::State& state, LoadJob job)
{
    const std::string& path = job.file(job.width, job.height);
    for (auto _ : state) {
        VipsImage* image = vips_image_new_from_file(path.c_str(), "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
        size_t size = 0;
        void* pixels = image ? vips_image_write_to_memory(image, &size) : nullptr;
        if (!pixels)
            state.SkipWithError(vips_error_buffer());
        g_free(pixels);
        if (image)
            g_object_unref(image);
    }
}

} // namespace

void registerLoadJobs()
{
    for (const LoadJob& job : kLoadJobs) {
        benchmark::RegisterBenchmark((std::string(job.name) + "/" + kOurs).c_str(), loadOurs, job);
        benchmark::RegisterBenchmark((std::string(job.name) + "/ImageMagick").c_str(), loadMagick, job);
        benchmark::RegisterBenchmark((std::string(job.name) + "/libvips").c_str(), loadVips, job);
    }
}

} // namespace bench
