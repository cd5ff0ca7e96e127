#include "browser/reduction/band_reduction.h"

#include "browser/reduction/row_averagers.h"
#include "core/dib.h"

#include <algorithm>
#include <memory>
#include <new>

namespace browser {

namespace {

// Room after the last band slot: the column steps may run a column past the row when
// 1 / ratio is rounded up, and that column must still lie inside the band.
constexpr size_t kBandSlack = 100;
constexpr int kGreyLevels = 256;

} // namespace

ReductionSize reductionSize(int sourceWidth, int sourceHeight, int boxWidth, int boxHeight)
{
    ReductionSize size;
    if (sourceWidth <= 0 || sourceHeight <= 0)
        return size;
    size.ratio = std::min(double(boxHeight) / sourceHeight, double(boxWidth) / sourceWidth);
    size.width = int(sourceWidth * size.ratio);
    size.height = int(sourceHeight * size.ratio);
    return size;
}

int32_t pelsPerMeterFromInch(double dotsPerInch)
{
    const double ppm = dotsPerInch * 1000 / 25.4 + 0.5;
    // A resolution no picture has (negative, not a number, beyond 32 bits) is none at all.
    if (!(ppm >= 0 && ppm < 2147483647.0))
        return 0;
    return int32_t(ppm);
}

core::Picture reduceBands(const BandSource& source, const ReductionSize& size)
{
    if (size.width <= 0 || size.height <= 0 || size.ratio <= 0 || size.ratio > 1 || !source.readRow)
        return {};
    const double step = 1 / size.ratio;
    // One band holds (int)(1 / ratio) + 1 rows, and never more than the picture has.
    const size_t slots = std::min(size_t(step) + 1, size_t(std::max(source.height, 1)));
    const size_t slotBytes = std::max(source.slotBytes, source.rowBytes);
    std::unique_ptr<uint8_t[]> band(new (std::nothrow) uint8_t[slots * slotBytes + kBandSlack]());
    if (!band)
        return {};

    core::NewDib spec;
    spec.width = size.width;
    spec.height = size.height;
    spec.bitCount = 8;
    spec.paletteEntries = kGreyLevels;
    spec.clrUsed = kGreyLevels;
    spec.xPelsPerMeter = source.xPelsPerMeter;
    spec.yPelsPerMeter = source.yPelsPerMeter;
    core::Picture out = core::createDib(spec);
    auto dib = core::mutableDib(out);
    if (!dib)
        return {};
    for (int i = 0; i < kGreyLevels; ++i) {
        uint8_t* entry = dib->palette() + 4 * i;
        entry[0] = entry[1] = entry[2] = uint8_t(i);
    }

    const std::vector<uint32_t> steps = columnSteps(step, size.width);
    int rowsLeft = source.height;
    double a = 0;
    for (int y = 0; y < size.height; ++y) {
        int t = int(a + step);
        a = a + step - t;
        // The truncated output height keeps the row steps within the picture; should the
        // rounding of 1 / ratio still ask for a row beyond the last, the band keeps it.
        const int readable = std::min(t, rowsLeft);
        for (int r = 0; r < readable; ++r) {
            if (!source.readRow(band.get() + size_t(r) * slotBytes))
                return {};
        }
        rowsLeft -= readable;
        t = std::max(1, std::min(t, int(slots)));
        if (source.bits == SourceBits::One)
            averageBits(band.get(), slotBytes, t, dib->imageRow(y), steps);
        else
            averageBytes(band.get(), slotBytes, t, dib->imageRow(y), steps);
    }
    return out;
}

} // namespace browser
