/*
 * Turns a band of source rows into one output row. columnSteps splits 1 / ratio into whole column
 * counts, carrying the fraction forward. The averagers then take the mean of each block of k
 * columns over the band's rows, counting set bits for packed rows or summing bytes for grey rows.
 */
#include "browser/reduction/row_averagers.h"

#include <bit>

namespace browser {

std::vector<uint32_t> columnSteps(double step, int outputWidth)
{
    std::vector<uint32_t> steps(size_t(outputWidth > 0 ? outputWidth : 0));
    double s = 0;
    for (uint32_t& k : steps) {
        // Example: step 2.5 gives 2, 3, 2, 3, because the leftover 0.5 carries into every other
        // column.
        const int whole = int(s + step);
        s = s + step - whole;
        k = uint32_t(whole);
    }
    return steps;
}

namespace {

// Set bits of columns [first, end) of a packed row, most significant bit first.
inline uint32_t bitsInRange(const uint8_t* row, uint32_t first, uint32_t end)
{
    const uint32_t firstByte = first >> 3;
    const uint32_t lastByte = (end - 1) >> 3;
    // Masks for a partial first and last byte: first 3 keeps the low five bits, and end 6 keeps
    // the top six.
    const uint8_t head = uint8_t(0xFFu >> (first & 7));
    const uint8_t tail = uint8_t(0xFFu << (7 - ((end - 1) & 7)));
    if (firstByte == lastByte)
        return uint32_t(std::popcount(uint8_t(row[firstByte] & head & tail)));
    uint32_t n = uint32_t(std::popcount(uint8_t(row[firstByte] & head)));
    for (uint32_t b = firstByte + 1; b < lastByte; ++b)
        n += uint32_t(std::popcount(row[b]));
    return n + uint32_t(std::popcount(uint8_t(row[lastByte] & tail)));
}

} // namespace

void averageBits(const uint8_t* band, size_t slotBytes, int rows, uint8_t* out,
                 const std::vector<uint32_t>& steps)
{
    uint32_t column = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const uint32_t k = steps[i];
        uint64_t set = 0;
        for (int r = 0; r < rows; ++r)
            set += bitsInRange(band + size_t(r) * slotBytes, column, column + k);
        // Set bits are white, so a block with every bit set gives 255 and an empty one gives 0.
        out[i] = uint8_t(set * 255 / (uint64_t(k) * uint64_t(rows)));
        column += k;
    }
}

void averageBytes(const uint8_t* band, size_t slotBytes, int rows, uint8_t* out,
                  const std::vector<uint32_t>& steps)
{
    size_t column = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const uint32_t k = steps[i];
        uint64_t sum = 0;
        for (int r = 0; r < rows; ++r) {
            const uint8_t* p = band + size_t(r) * slotBytes + column;
            uint32_t rowSum = 0;
            for (uint32_t c = 0; c < k; ++c)
                rowSum += p[c];
            sum += rowSum;
        }
        // The integer mean truncates: a block of 254 and 255 gives 254.
        out[i] = uint8_t(sum / (uint64_t(k) * uint64_t(rows)));
        column += k;
    }
}

} // namespace browser
