#include "cutter/view/display_reduction.h"

#include "core/dib.h"
#include "core/imaging/area_reducer.h"
#include "core/scaled_side.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

namespace cutter {

namespace {

// Smaller bands are not worth a thread.
constexpr int kMinBandRows = 64;

} // namespace

std::vector<int> reductionBandStarts(int sourceHeight, int targetHeight, int bands)
{
    std::vector<int> starts{0};
    if (bands < 2 || targetHeight < 2 * kMinBandRows || sourceHeight <= targetHeight)
        return starts;
    for (int k = 1; k < bands; ++k) {
        const int wanted = int(int64_t(targetHeight) * k / bands);
        // The nearest row at or after the wanted one whose source interval starts on a
        // whole source row; the search ends before the next band's share.
        const int limit = std::min(targetHeight - kMinBandRows, int(int64_t(targetHeight) * (k + 1) / bands));
        for (int t = std::max(wanted, starts.back() + kMinBandRows); t < limit; ++t) {
            if (int64_t(t) * sourceHeight % targetHeight == 0) {
                starts.push_back(t);
                break;
            }
        }
    }
    return starts;
}

core::Picture reduceForDisplay(core::CDibCtrl& worker, const core::Picture& picture, double ratio, int threads)
{
    const std::optional<core::DibLayout> source = core::inspectDib(picture);
    if (!source || source->bitCount != 24 || source->sizeImage == 0 || !(ratio > 0.0 && ratio < 1.0) ||
        threads < 2)
        return worker.ScalePicture(picture, ratio);
    // The same target size as the picture's own reduction.
    const int width = std::max(1, int(core::scaledSide(source->width, ratio)));
    const int height = std::max(1, int(core::scaledSide(source->height, ratio)));
    const std::vector<int> starts = reductionBandStarts(source->height, height, threads);
    if (starts.size() < 2)
        return worker.ScalePicture(picture, ratio);

    core::NewDib spec;
    spec.width = width;
    spec.height = height;
    spec.bitCount = 24;
    spec.xPelsPerMeter = source->xPelsPerMeter;
    spec.yPelsPerMeter = source->yPelsPerMeter;
    core::Picture target = core::createDib(spec);
    std::optional<core::MutableDib> out = core::mutableDib(target);
    if (!out) {
        worker.ReportError("画像縮小に失敗しました");
        return {};
    }

    const core::DibLayout& src = *source;
    const core::MutableDib& dst = *out;
    const size_t rowBytes = size_t(width) * 3;
    std::atomic<bool> failed{false};
    auto reduceBand = [&](size_t band) {
        const int first = starts[band];
        const int last = band + 1 < starts.size() ? starts[band + 1] : height;
        const int sourceFirst = int(int64_t(first) * src.height / height);
        const int sourceLast = int(int64_t(last) * src.height / height);
        try {
            const bool done = orvik::reduceByArea(
                src.width, sourceLast - sourceFirst, width, last - first, 3,
                [&](int y) { return src.imageRow(sourceFirst + y); },
                [&](int y, const uint8_t* samples) { std::memcpy(dst.imageRow(first + y), samples, rowBytes); });
            if (!done)
                failed = true;
        } catch (...) {
            // Out of memory on a helper thread must not end the program.
            failed = true;
        }
    };
    std::vector<std::thread> helpers;
    for (size_t band = 1; band < starts.size(); ++band) {
        try {
            helpers.emplace_back(reduceBand, band);
        } catch (...) {
            // No thread to be had: this one does the band.
            reduceBand(band);
        }
    }
    reduceBand(0);
    for (std::thread& helper : helpers)
        helper.join();
    if (failed) {
        worker.ReportError("画像縮小に失敗しました");
        return {};
    }
    return target;
}

} // namespace cutter
