// ImageMagick (MagickCore) on the benchmark jobs, on one thread, with the operations of
// the same kind as ours: -scale (area averaging), -filter Triangle -resize, -convolve
// with our 3x3 sharpening mask, -dither FloydSteinberg -colors 236, its JPEG coder at
// quality 92, and -rotate 90.
#include "bench/imaging/bench_inputs.h"
#include "bench/imaging/jobs.h"

#include <benchmark/benchmark.h>

#include <magick/MagickCore.h>

#include <cstring>
#include <string>

namespace bench {
namespace {

constexpr const char* kTool = "ImageMagick";

std::string name(const char* job) { return std::string(job) + "/" + kTool; }

class MagickImage {
public:
    explicit MagickImage(Image* image) : m_image(image) {}
    ~MagickImage()
    {
        if (m_image)
            DestroyImage(m_image);
    }
    MagickImage(const MagickImage&) = delete;
    MagickImage& operator=(const MagickImage&) = delete;
    Image* get() const { return m_image; }

private:
    Image* m_image;
};

Image* importPhoto(int width, int height, ExceptionInfo* exception)
{
    return ConstituteImage(size_t(width), size_t(height), "RGB", CharPixel,
                           photoRgb(width, height).data(), exception);
}

// Runs op(source, exception) -> new image per iteration and frees the result.
template <typename Op>
void timeOperation(benchmark::State& state, int width, int height, Op op)
{
    ExceptionInfo* exception = AcquireExceptionInfo();
    MagickImage source(importPhoto(width, height, exception));
    for (auto _ : state) {
        MagickImage out(op(source.get(), exception));
        if (!out.get())
            state.SkipWithError("ImageMagick operation failed");
    }
    DestroyExceptionInfo(exception);
}

// Our sharpening mask through ImageMagick's convolution (-convolve).
Image* sharpen3x3(const Image* image, ExceptionInfo* e)
{
    double kernel[9];
    for (int i = 0; i < 9; ++i)
        kernel[i] = double(kSharpenMask[i]) / kSharpenMaskScale;
    return ConvolveImage(image, 3, kernel, e);
}

void reduce(benchmark::State& state, double ratio)
{
    timeOperation(state, 8000, 6000, [ratio](Image* image, ExceptionInfo* e) {
        return ScaleImage(image, size_t(8000 * ratio), size_t(6000 * ratio), e);
    });
}

void enlarge(benchmark::State& state)
{
    timeOperation(state, 1000, 1000, [](Image* image, ExceptionInfo* e) {
        return ResizeImage(image, 4000, 4000, TriangleFilter, 1.0, e);
    });
}

void sharpen(benchmark::State& state)
{
    timeOperation(state, 3000, 2000, sharpen3x3);
}

void to8Bit(benchmark::State& state)
{
    timeOperation(state, 3000, 2000, [](Image* image, ExceptionInfo* e) {
        Image* copy = CloneImage(image, 0, 0, MagickTrue, e);
        QuantizeInfo info;
        GetQuantizeInfo(&info);
        info.number_colors = 236;
        info.dither_method = FloydSteinbergDitherMethod;
        if (copy && QuantizeImage(&info, copy) == MagickFalse) {
            DestroyImage(copy);
            return static_cast<Image*>(nullptr);
        }
        return copy;
    });
}

void jpegDecode(benchmark::State& state)
{
    const std::string& path = photoJpeg(3000, 2000);
    ExceptionInfo* exception = AcquireExceptionInfo();
    ImageInfo* info = CloneImageInfo(nullptr);
    std::strncpy(info->filename, path.c_str(), MagickPathExtent - 1);
    for (auto _ : state) {
        MagickImage out(ReadImage(info, exception));
        if (!out.get())
            state.SkipWithError("ImageMagick JPEG read failed");
    }
    DestroyImageInfo(info);
    DestroyExceptionInfo(exception);
}

void jpegEncode(benchmark::State& state)
{
    ExceptionInfo* exception = AcquireExceptionInfo();
    MagickImage source(importPhoto(3000, 2000, exception));
    ImageInfo* info = CloneImageInfo(nullptr);
    info->quality = 92;
    const std::string path = scratchDir() + "/magick-out.jpg";
    std::strncpy(source.get()->filename, path.c_str(), MagickPathExtent - 1);
    for (auto _ : state)
        if (WriteImage(info, source.get()) == MagickFalse)
            state.SkipWithError("ImageMagick JPEG write failed");
    DestroyImageInfo(info);
    DestroyExceptionInfo(exception);
}

void turn90(benchmark::State& state)
{
    timeOperation(state, 8000, 6000, [](Image* image, ExceptionInfo* e) { return RotateImage(image, 90, e); });
}

void convertSource(benchmark::State& state)
{
    timeOperation(state, 8000, 6000, [](Image* image, ExceptionInfo* e) -> Image* {
        MagickImage turned(RotateImage(image, 90, e));
        if (!turned.get())
            return nullptr;
        MagickImage half(ScaleImage(turned.get(), 3000, 4000, e));
        if (!half.get())
            return nullptr;
        return sharpen3x3(half.get(), e);
    });
}

} // namespace

void registerImageMagickJobs()
{
    MagickCoreGenesis("trimora-bench", MagickFalse);
    SetMagickResourceLimit(ThreadResource, 1);
    benchmark::RegisterBenchmark(name(kReduce25).c_str(), reduce, 0.25);
    benchmark::RegisterBenchmark(name(kReduce10).c_str(), reduce, 0.10);
    benchmark::RegisterBenchmark(name(kEnlarge400).c_str(), enlarge);
    benchmark::RegisterBenchmark(name(kSharpen).c_str(), sharpen);
    benchmark::RegisterBenchmark(name(kTo8Bit).c_str(), to8Bit);
    benchmark::RegisterBenchmark(name(kJpegDecode).c_str(), jpegDecode);
    benchmark::RegisterBenchmark(name(kJpegEncode).c_str(), jpegEncode);
    benchmark::RegisterBenchmark(name(kTurn90).c_str(), turn90);
    benchmark::RegisterBenchmark(name(kConvertSource).c_str(), convertSource);
}

} // namespace bench
