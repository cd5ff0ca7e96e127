// libvips on the benchmark jobs, on one thread and with its operation cache off, each
// result computed into memory: vips_shrink (box averaging), vips_resize with the linear
// kernel, vips_conv with our 3x3 sharpening mask (integer precision, as ours), vips_rot,
// and its JPEG load and save at Q 92. libvips has no palette
// quantiser of its own, so the 24->8 job has no libvips figure.
#include "bench/imaging/bench_inputs.h"
#include "bench/imaging/jobs.h"

#include <benchmark/benchmark.h>

#include <vips/vips.h>

#include <string>

namespace bench {
namespace {

constexpr const char* kTool = "libvips";

std::string name(const char* job) { return std::string(job) + "/" + kTool; }

VipsImage* importPhoto(int width, int height)
{
    const std::vector<uint8_t>& rgb = photoRgb(width, height);
    return vips_image_new_from_memory(rgb.data(), rgb.size(), width, height, 3, VIPS_FORMAT_UCHAR);
}

// Computes the image into a memory buffer, as our results are; false on failure.
bool materialise(VipsImage* image)
{
    size_t size = 0;
    void* pixels = vips_image_write_to_memory(image, &size);
    g_free(pixels);
    return pixels != nullptr;
}

// Our sharpening mask through libvips's convolution, in integer arithmetic.
int sharpen3x3(VipsImage* in, VipsImage** out)
{
    double values[9];
    for (int i = 0; i < 9; ++i)
        values[i] = kSharpenMask[i];
    VipsImage* mask = vips_image_new_matrix_from_array(3, 3, values, 9);
    if (!mask)
        return -1;
    vips_image_set_double(mask, "scale", kSharpenMaskScale);
    const int result = vips_conv(in, out, mask, "precision", VIPS_PRECISION_INTEGER, nullptr);
    g_object_unref(mask);
    return result;
}

template <typename Op>
void timeOperation(benchmark::State& state, int width, int height, Op op)
{
    VipsImage* source = importPhoto(width, height);
    for (auto _ : state) {
        VipsImage* out = nullptr;
        if (op(source, &out) != 0 || !materialise(out))
            state.SkipWithError(vips_error_buffer());
        if (out)
            g_object_unref(out);
    }
    g_object_unref(source);
}

void reduce(benchmark::State& state, double factor)
{
    timeOperation(state, 8000, 6000, [factor](VipsImage* in, VipsImage** out) {
        return vips_shrink(in, out, factor, factor, nullptr);
    });
}

void enlarge(benchmark::State& state)
{
    timeOperation(state, 1000, 1000, [](VipsImage* in, VipsImage** out) {
        return vips_resize(in, out, 4.0, "kernel", VIPS_KERNEL_LINEAR, nullptr);
    });
}

void sharpen(benchmark::State& state)
{
    timeOperation(state, 3000, 2000, sharpen3x3);
}

void jpegDecode(benchmark::State& state)
{
    const std::string& path = photoJpeg(3000, 2000);
    for (auto _ : state) {
        VipsImage* image = vips_image_new_from_file(path.c_str(), "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
        if (!image || !materialise(image))
            state.SkipWithError(vips_error_buffer());
        if (image)
            g_object_unref(image);
    }
}

void jpegEncode(benchmark::State& state)
{
    VipsImage* source = importPhoto(3000, 2000);
    const std::string path = scratchDir() + "/vips-out.jpg";
    for (auto _ : state)
        if (vips_jpegsave(source, path.c_str(), "Q", 92, nullptr) != 0)
            state.SkipWithError(vips_error_buffer());
    g_object_unref(source);
}

void turn90(benchmark::State& state)
{
    timeOperation(state, 8000, 6000, [](VipsImage* in, VipsImage** out) {
        return vips_rot(in, out, VIPS_ANGLE_D90, nullptr);
    });
}

void convertSource(benchmark::State& state)
{
    timeOperation(state, 8000, 6000, [](VipsImage* in, VipsImage** out) {
        VipsImage* turned = nullptr;
        VipsImage* half = nullptr;
        int result = vips_rot(in, &turned, VIPS_ANGLE_D90, nullptr);
        if (result == 0)
            result = vips_shrink(turned, &half, 2.0, 2.0, nullptr);
        if (result == 0)
            result = sharpen3x3(half, out);
        if (half)
            g_object_unref(half);
        if (turned)
            g_object_unref(turned);
        return result;
    });
}

} // namespace

void registerVipsJobs()
{
    if (VIPS_INIT("trimora-bench") != 0)
        return;
    vips_concurrency_set(1);
    vips_cache_set_max(0);
    benchmark::RegisterBenchmark(name(kReduce25).c_str(), reduce, 4.0);
    benchmark::RegisterBenchmark(name(kReduce10).c_str(), reduce, 10.0);
    benchmark::RegisterBenchmark(name(kEnlarge400).c_str(), enlarge);
    benchmark::RegisterBenchmark(name(kSharpen).c_str(), sharpen);
    benchmark::RegisterBenchmark(name(kJpegDecode).c_str(), jpegDecode);
    benchmark::RegisterBenchmark(name(kJpegEncode).c_str(), jpegEncode);
    benchmark::RegisterBenchmark(name(kTurn90).c_str(), turn90);
    benchmark::RegisterBenchmark(name(kConvertSource).c_str(), convertSource);
}

} // namespace bench
