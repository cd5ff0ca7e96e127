#pragma once
// The band loop shared by the reduction loader's three readers: the picture's output rows
// are made from the top down, each from the next t source rows averaged over blocks of k
// columns, t and k following the fractional steps of 1 / ratio.

#include "core/picture.h"

#include <cstdint>
#include <functional>

namespace browser {

// The fitted size of a W x H picture in a box: ratio = min(box height / H, box width / W),
// sides truncated.
struct ReductionSize {
    double ratio = 0;
    int width = 0;
    int height = 0;
};
ReductionSize reductionSize(int sourceWidth, int sourceHeight, int boxWidth, int boxHeight);

// Pixels are 1-bit packed (set bit = white) or 8-bit grey (255 = white).
enum class SourceBits { One, Eight };

struct BandSource {
    int width = 0;             // source pixels a row
    int height = 0;
    SourceBits bits = SourceBits::Eight;
    size_t rowBytes = 0;       // bytes of one source row as delivered
    size_t slotBytes = 0;      // room of one band slot (at least rowBytes)
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    // Reads the next source row into the slot; false ends the reading with no result.
    std::function<bool(uint8_t* slot)> readRow;
};

// Runs the band loop over the source at the given size; a null picture when a row read
// fails or memory cannot be had.
core::Picture reduceBands(const BandSource& source, const ReductionSize& size);

// The pixels per metre of a resolution in dots per inch: (int)(dpi x 1000 / 25.4 + 0.5).
int32_t pelsPerMeterFromInch(double dotsPerInch);

} // namespace browser
