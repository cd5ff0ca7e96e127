// Cropping, quarter turns and scaling of records, alpha included.

#include "core/png/png_load.h"
#include "core/scaled_side.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace core {

namespace {

// Bytes of one pixel of a record made here: 3 or 4.
size_t pixelBytes(const PngRecord& r) { return size_t(r.bytesPerPixel()); }

const uint8_t* pixelAt(const PngRecord& r, int x, int storedRow)
{
    return r.storedRow(storedRow) + size_t(x) * pixelBytes(r);
}

// The next run of source rows (or columns) for one target row (or column) of a box
// average: (int)(carry + step) of them, the remainder carried on. Floating-point
// rounding must never let the runs walk past the source, so a run is cut at its end.
struct BoxRun {
    int start = 0;
    int count = 0;
};

BoxRun nextRun(double& carry, double step, int& next, int limit)
{
    const double take = carry + step;
    const int count = int(take);
    carry = take - count;
    if (next >= limit)
        return {limit - 1, 1};
    BoxRun run{next, std::clamp(count, 1, limit - next)};
    next += run.count;
    return run;
}

void boxAverage(const PngRecord& src, PngRecord& dst, double step)
{
    const size_t channels = pixelBytes(src);
    double rowCarry = 0;
    int nextRow = 0;
    for (int r = 0; r < dst.height(); ++r) {
        const BoxRun rows = nextRun(rowCarry, step, nextRow, src.height());
        double columnCarry = 0;
        int nextColumn = 0;
        uint8_t* out = dst.storedRow(r);
        for (int c = 0; c < dst.width(); ++c, out += channels) {
            const BoxRun columns = nextRun(columnCarry, step, nextColumn, src.width());
            std::array<uint64_t, 4> sums{};
            for (int y = rows.start; y < rows.start + rows.count; ++y) {
                const uint8_t* p = pixelAt(src, columns.start, y);
                for (int x = 0; x < columns.count; ++x)
                    for (size_t k = 0; k < channels; ++k)
                        sums[k] += *p++;
            }
            const uint64_t count = uint64_t(rows.count) * uint64_t(columns.count);
            for (size_t k = 0; k < channels; ++k)
                out[k] = uint8_t(sums[k] / count);
        }
    }
}

// Where target position j of dstN samples a source axis of srcN: the source position,
// its neighbour and the offset between them in hundredths (0 to 50).
struct Sample {
    int source = 0;
    int neighbour = 0;
    int offset = 0;
};

Sample sampleAt(int64_t j, int64_t srcN, int64_t dstN)
{
    // j x srcN x 100 / dstN - source x 100 is the remainder's share in hundredths; taking
    // it from the remainder keeps the products inside 64 bits for any record size.
    const int64_t scaled = j * srcN;
    Sample s;
    s.source = int(scaled / dstN);
    s.offset = int(scaled % dstN * 100 / dstN) - 50;
    if (s.offset < 0) {
        s.neighbour = std::max(s.source - 1, 0);
        s.offset = -s.offset;
    } else {
        s.neighbour = int(std::min<int64_t>(s.source + 1, srcN - 1));
    }
    return s;
}

bool bilinear(const PngRecord& src, PngRecord& dst)
{
    std::unique_ptr<Sample[]> columns(new (std::nothrow) Sample[size_t(dst.width())]);
    if (!columns)
        return false;
    for (int j = 0; j < dst.width(); ++j)
        columns[size_t(j)] = sampleAt(j, src.width(), dst.width());
    const size_t channels = pixelBytes(src);
    for (int i = 0; i < dst.height(); ++i) {
        const Sample row = sampleAt(i, src.height(), dst.height());
        const int fy = row.offset;
        uint8_t* out = dst.storedRow(i);
        for (int j = 0; j < dst.width(); ++j, out += channels) {
            const Sample& column = columns[size_t(j)];
            const int fx = column.offset;
            const int k = (100 - fy) * fx / 100;
            const int l = (100 - fx) * fy / 100;
            const int d = fx * fy / 100;
            const int m = 100 - k - l - d;
            const uint8_t* p00 = pixelAt(src, column.source, row.source);
            const uint8_t* p10 = pixelAt(src, column.neighbour, row.source);
            const uint8_t* p01 = pixelAt(src, column.source, row.neighbour);
            const uint8_t* p11 = pixelAt(src, column.neighbour, row.neighbour);
            for (size_t c = 0; c < channels; ++c)
                out[c] = uint8_t(p00[c] * m / 100 + p10[c] * k / 100 + p01[c] * l / 100 + p11[c] * d / 100);
        }
    }
    return true;
}

// Target (x, y) of a record turned by code takes source pixel (sx, sy); image coordinates.
void sourceOf(int code, int x, int y, int srcW, int srcH, int& sx, int& sy)
{
    switch (code) {
    case 1: sx = y; sy = srcH - 1 - x; break;              // clockwise
    case 2: sx = srcW - 1 - x; sy = srcH - 1 - y; break;
    default: sx = srcW - 1 - y; sy = x; break;             // counter-clockwise
    }
}

} // namespace

PngRecord CPngLoad::CropRecord(int left, int top, int right, int bottom) const
{
    const PngRecord& src = m_record;
    if (!src)
        return {};
    left = std::max(left, 0);
    top = std::max(top, 0);
    const int64_t width = int64_t(std::min(right, src.width())) - left;
    const int64_t height = std::min(int64_t(bottom), int64_t(src.height())) - top;
    if (width <= 0 || height <= 0)
        return {};
    PngRecord out = PngRecord::allocate(int(width), int(height), src.bitsPerPixel(), src.alpha() != 0);
    if (!out)
        return {};
    const size_t bytes = size_t(width) * pixelBytes(src);
    for (int y = 0; y < out.height(); ++y)
        std::memcpy(out.row(y), src.row(top + y) + size_t(left) * pixelBytes(src), bytes);
    return out;
}

bool CPngLoad::RotateRecord(PngRecord& record, int code)
{
    if (code < 1 || code > 3)
        return true;
    if (!record)
        return false;
    const bool swap = code != 2;
    const int width = swap ? record.height() : record.width();
    const int height = swap ? record.width() : record.height();
    PngRecord turned = PngRecord::allocate(width, height, record.bitsPerPixel(), record.alpha() != 0);
    if (!turned)
        return false;
    const size_t bytes = pixelBytes(record);
    for (int y = 0; y < height; ++y) {
        uint8_t* out = turned.row(y);
        for (int x = 0; x < width; ++x, out += bytes) {
            int sx = 0, sy = 0;
            sourceOf(code, x, y, record.width(), record.height(), sx, sy);
            std::memcpy(out, record.row(sy) + size_t(sx) * bytes, bytes);
        }
    }
    turned.significantBits() = record.significantBits();
    record = std::move(turned);
    return true;
}

PngRecord CPngLoad::ScaleRecord(const PngRecord& record, double ratio)
{
    if (!record || !(ratio > 0) || !std::isfinite(ratio))
        return {};
    const double width = scaledSide(record.width(), ratio);
    const double height = scaledSide(record.height(), ratio);
    if (width >= double(INT_MAX) || height >= double(INT_MAX))
        return {};
    PngRecord out = PngRecord::allocate(int(width), int(height), record.bitsPerPixel(), record.alpha() != 0);
    if (!out)
        return {};
    if (ratio < 1) {
        boxAverage(record, out, 1 / ratio);
    } else if (!bilinear(record, out)) {
        return {};
    }
    return out;
}

PngRecord CPngLoad::FitRecord(const PngRecord& record, int width, int height)
{
    if (!record)
        return {};
    const double ratio = std::min(double(width) / record.width(), double(height) / record.height());
    return ScaleRecord(record, ratio);
}

bool CPngLoad::ScaleOwn(double ratio)
{
    PngRecord scaled = ScaleRecord(m_record, ratio);
    if (!scaled)
        return false;
    AttachRecord(std::move(scaled));
    return true;
}

} // namespace core
