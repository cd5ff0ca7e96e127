// Our imaging library on the benchmark jobs, with every allocation of the result counted.
#include "bench/imaging/bench_inputs.h"
#include "bench/imaging/jobs.h"

#include "bench/headless_document.h"
#include "core/dib.h"
#include "core/orvik32.h"
#include "cutter/convert/source_conversion.h"

#include <benchmark/benchmark.h>

#include <string>

namespace bench {
namespace {

std::string name(const char* job) { return std::string(job) + "/" + kOurs; }

void reduce(benchmark::State& state, double ratio)
{
    const core::Picture& src = photo(8000, 6000);
    orvik::CDibCtrlSubs subs;
    for (auto _ : state) {
        core::Picture out = subs.ThinOutColtoCol(src, ratio);
        if (!out)
            state.SkipWithError("reduction failed");
        benchmark::DoNotOptimize(out.data());
    }
}

void enlarge(benchmark::State& state)
{
    const core::Picture& src = photo(1000, 1000);
    const auto in = core::inspectDib(src);
    orvik::CDibCtrlSubs subs;
    for (auto _ : state) {
        core::Picture out = core::createDib({.width = 4000, .height = 4000, .bitCount = 24});
        auto dst = core::mutableDib(out);
        if (!dst || subs.Smooth24(in->pixels, 1, dst->row(0), 1000, 1000, 4000, 4000, nullptr,
                                  nullptr, nullptr) < 0)
            state.SkipWithError("enlargement failed");
        benchmark::DoNotOptimize(out.data());
    }
}

void sharpen(benchmark::State& state)
{
    const core::Picture& src = photo(3000, 2000);
    const auto in = core::inspectDib(src);
    orvik::CDibCtrlSubs subs;
    for (auto _ : state) {
        core::Picture out = core::createDib({.width = 3000, .height = 2000, .bitCount = 24});
        auto dst = core::mutableDib(out);
        if (!dst || subs.SharpConv(in->pixels, 3000, 2000, dst->row(0), 0, 0, 3000, 2000, kSharpenStrength) < 0)
            state.SkipWithError("sharpening failed");
        benchmark::DoNotOptimize(out.data());
    }
}

void to8Bit(benchmark::State& state)
{
    const core::Picture& src = photo(3000, 2000);
    const auto in = core::inspectDib(src);
    orvik::CErrorDef quantiser;
    uint8_t red[256], green[256], blue[256];
    for (auto _ : state) {
        core::Picture out = core::createDib({.width = 3000, .height = 2000, .bitCount = 8,
                                             .paletteEntries = 236, .clrUsed = 236});
        auto dst = core::mutableDib(out);
        if (!dst || quantiser.Conv24to8(in->pixels, int(in->stride), dst->row(0), int(dst->layout.stride),
                                        3000, 2000, red, green, blue, 236) < 0)
            state.SkipWithError("colour reduction failed");
        benchmark::DoNotOptimize(out.data());
    }
}

void jpegDecode(benchmark::State& state)
{
    const std::string& path = photoJpeg(3000, 2000);
    for (auto _ : state) {
        orvik::CJpgLoad jpeg;
        size_t size = 0;
        core::Picture out;
        if (jpeg.JpgOpen(path.c_str(), &size) == 0)
            out = core::Picture::allocate(size);
        if (!out || jpeg.JpgLoad(out.mutableBytes()) != 0)
            state.SkipWithError("JPEG decode failed");
        benchmark::DoNotOptimize(out.data());
    }
}

void jpegEncode(benchmark::State& state)
{
    const core::Picture& src = photo(3000, 2000);
    const std::string path = scratchDir() + "/ours-out.jpg";
    for (auto _ : state) {
        orvik::CJpgLoad jpeg;
        if (jpeg.JpgSave(path.c_str(), src) != 0)
            state.SkipWithError("JPEG encode failed");
    }
}

void turn90(benchmark::State& state)
{
    const core::Picture& src = photo(8000, 6000);
    for (auto _ : state) {
        core::Picture out = orvik::CRotation().RotateDIB(1, src);
        if (!out)
            state.SkipWithError("turn failed");
        benchmark::DoNotOptimize(out.data());
    }
}

// The document's own conversion, as the cutter's command runs it.
void convertSource(benchmark::State& state)
{
    HeadlessDocument headless;
    cutter::CTrimoraDoc& doc = headless.doc;
    cutter::GConvSettings settings;
    settings.rotation = 1;
    settings.magnification = 50;
    settings.sharpness = 1;
    for (auto _ : state) {
        doc.replacePicture(photo(8000, 6000));  // shared, never written to
        if (!cutter::ConvertSourcePicture(doc, settings))
            state.SkipWithError("conversion failed");
        benchmark::DoNotOptimize(doc.picture().data());
    }
}

} // namespace

void registerOurJobs()
{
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
