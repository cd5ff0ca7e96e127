/*
 * Inflates the zlib streams of zip-compressed image data and undoes the horizontal prediction in
 * place on the inflated bytes. zlib counts bytes in 32 bits, so both inflating functions feed
 * input and take output in slices of at most UINT_MAX bytes. inflateBlock writes into the caller's
 * block. checkInflate runs the same loop into a reusable 64 KiB window and keeps nothing, so a
 * channel whose pixels are not kept can still be checked. undoPrediction restarts the running sum
 * at every row.
 */
#include "psd/psd_zip.h"

#include "psd/psd_status.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace psd {

int inflateBlock(const uint8_t* source, size_t sourceSize, uint8_t* block, size_t blockSize)
{
    // Zero initialization leaves avail_in at 0, so the first pass loads the first input slice.
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return kZipFailure;
    // zlib counts in 32 bits: feed and drain in slices
    constexpr size_t kSlice = UINT_MAX;
    size_t fed = 0, filled = 0;
    int result = Z_OK;
    // A new input slice is loaded only after zlib has used up the previous one. If the input runs
    // out before the block is full, inflate returns Z_BUF_ERROR, and the loop ends with -101.
    while (filled < blockSize) {
        if (stream.avail_in == 0 && fed < sourceSize) {
            const size_t take = std::min(kSlice, sourceSize - fed);
            stream.next_in = const_cast<Bytef*>(source + fed);
            stream.avail_in = uInt(take);
            fed += take;
        }
        const size_t room = std::min(kSlice, blockSize - filled);
        stream.next_out = block + filled;
        stream.avail_out = uInt(room);
        result = inflate(&stream, Z_NO_FLUSH);
        filled += room - stream.avail_out;
        // An early stream end leaves the rest of the block untouched and still counts as success.
        if (result == Z_STREAM_END)
            break;
        if (result != Z_OK)
            break;
    }
    inflateEnd(&stream);
    return (result == Z_OK || result == Z_STREAM_END) ? kOk : kZipFailure;
}

int checkInflate(const uint8_t* source, size_t sourceSize, uint64_t blockSize)
{
    if (blockSize == 0)
        return kOk; // a full block: nothing is inflated
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return kZipFailure;
    // The output goes into this stack window and is overwritten on each pass, so the memory used
    // does not grow with blockSize.
    constexpr size_t kWindow = 64 * 1024;
    uint8_t window[kWindow];
    constexpr size_t kSlice = UINT_MAX;
    size_t fed = 0;
    uint64_t filled = 0;
    int result = Z_OK;
    while (filled < blockSize) {
        if (stream.avail_in == 0 && fed < sourceSize) {
            const size_t take = std::min(kSlice, sourceSize - fed);
            stream.next_in = const_cast<Bytef*>(source + fed);
            stream.avail_in = uInt(take);
            fed += take;
        }
        const size_t room = size_t(std::min<uint64_t>(kWindow, blockSize - filled));
        stream.next_out = window;
        stream.avail_out = uInt(room);
        result = inflate(&stream, Z_NO_FLUSH);
        filled += room - stream.avail_out;
        // Z_STREAM_END also ends the loop and counts as success below.
        if (result != Z_OK)
            break;
    }
    inflateEnd(&stream);
    return (result == Z_OK || result == Z_STREAM_END) ? kOk : kZipFailure;
}

void undoPrediction(uint8_t* block, size_t blockSize, int32_t width, int depth)
{
    if (width < 1)
        return;
    // Depth 16 works on 2-byte words; every other depth works on bytes.
    const size_t sampleSize = depth == 16 ? 2 : 1;
    const size_t rowBytes = size_t(width) * sampleSize;
    // The first sample of each row is kept as stored. The last row may be shorter than rowBytes.
    for (size_t rowStart = 0; rowStart < blockSize; rowStart += rowBytes) {
        const size_t rowEnd = std::min(blockSize, rowStart + rowBytes);
        if (sampleSize == 1) {
            // A running sum modulo 256: for example, 10, 5, 250 becomes 10, 15, 9.
            for (size_t i = rowStart + 1; i < rowEnd; ++i)
                block[i] = uint8_t(block[i] + block[i - 1]);
        } else {
            for (size_t i = rowStart + 2; i + 1 < rowEnd; i += 2) {
                // A 16-bit sum modulo 65536: 0xFFFF followed by a stored 0x0002 gives 0x0001. An
                // odd trailing byte of a row is left alone.
                const unsigned previous = unsigned(block[i - 2]) << 8 | block[i - 1];
                const unsigned value = (unsigned(block[i]) << 8 | block[i + 1]) + previous;
                block[i] = uint8_t(value >> 8);
                block[i + 1] = uint8_t(value);
            }
        }
    }
}

} // namespace psd
