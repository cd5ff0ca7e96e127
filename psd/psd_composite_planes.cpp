// The composite's colour planes decoded whole, for the composite-only reading: raw,
// PackBits (with 4-byte row counts in large documents) and zip, at depths 1, 8, 16 and
// 32, reduced to 8-bit planes.
#include "psd/psd_composite.h"

#include "psd/psd_packbits.h"
#include "psd/psd_reader.h"
#include "psd/psd_status.h"
#include "psd/psd_zip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace psd {

namespace {

enum Compression : uint16_t { kRaw = 0, kPackBits = 1, kZip = 2, kZipPredicted = 3 };

// Limits on what compressed bytes can decode to: a 2-byte PackBits packet gives at most
// 128 bytes, a deflate stream at most 1032 times its size.
constexpr uint64_t kMaxPackBitsRatio = 64;
constexpr uint64_t kMaxInflateRatio = 1032;
constexpr uint64_t kSlack = 1024;

HeldBytes allocate(uint64_t size, bool zeroed)
{
    const size_t n = size_t(std::max<uint64_t>(size, 1));
    return HeldBytes(static_cast<uint8_t*>(zeroed ? std::calloc(n, 1) : std::malloc(n)));
}

uint64_t entryAt(const uint8_t* p, int entrySize)
{
    return entrySize == 4 ? uint64_t(p[0]) << 24 | uint64_t(p[1]) << 16 | uint64_t(p[2]) << 8 | p[3]
                          : uint64_t(p[0]) << 8 | p[1];
}

// Rows of all channels follow the table of every channel's row byte counts; the listed
// channels are decoded into block, one plane after another.
int unpackPlanes(const uint8_t* held, size_t size, const PsdHeader& header, const std::vector<int>& channels,
                 size_t rowBytes, uint8_t* block)
{
    const int entrySize = header.version == 2 ? 4 : 2;
    const uint64_t rows = uint64_t(header.height);
    const uint64_t tableSize = uint64_t(header.channels) * rows * uint64_t(entrySize);
    if (tableSize > size)
        return kBadValue;
    uint64_t at = tableSize;
    uint8_t* plane = block;
    for (int channel = 0; channel <= channels.back(); ++channel) {
        const bool wanted = std::find(channels.begin(), channels.end(), channel) != channels.end();
        for (uint64_t y = 0; y < rows; ++y) {
            const uint64_t r = uint64_t(channel) * rows + y;
            const uint64_t count = entryAt(held + r * uint64_t(entrySize), entrySize);
            if (wanted) {
                const size_t from = size_t(std::min<uint64_t>(at, size));
                unpackBitsRow(held + from, size - from, size_t(std::min<uint64_t>(count, size - from)),
                              plane + y * rowBytes, rowBytes);
            }
            at += count;
        }
        if (wanted)
            plane += rows * rowBytes;
    }
    return kOk;
}

// Rows of 32-bit samples are stored as their bytes in four runs (all first bytes, then
// all second bytes, ...) with each byte the difference to the one before.
void undoFloatPrediction(uint8_t* block, size_t size, size_t width)
{
    const size_t rowBytes = width * 4;
    std::vector<uint8_t> row(rowBytes);
    for (size_t start = 0; start + rowBytes <= size; start += rowBytes) {
        uint8_t* r = block + start;
        for (size_t i = 1; i < rowBytes; ++i)
            r[i] = uint8_t(r[i] + r[i - 1]);
        for (size_t x = 0; x < width; ++x)
            for (size_t b = 0; b < 4; ++b)
                row[4 * x + b] = r[b * width + x];
        std::memcpy(r, row.data(), rowBytes);
    }
}

uint8_t fromSixteen(const uint8_t* p) { return uint8_t((uint32_t(p[0] << 8 | p[1]) * 255 + 32767) / 65535); }

uint8_t fromFloat(const uint8_t* p)
{
    const uint32_t bits = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    float value;
    std::memcpy(&value, &bits, 4);
    if (!(value > 0.0f)) // NaN too
        return 0;
    return value >= 1.0f ? 255 : uint8_t(std::lround(value * 255.0f));
}

} // namespace

int decodeCompositePlanes(PsdInput& in, const PsdHeader& header, int planeCount, int transparency, PsdImageData& out)
{
    const uint64_t width = uint64_t(header.width), height = uint64_t(header.height);
    const uint64_t sampleBytes = header.depth == 32 ? 4 : header.depth == 16 ? 2 : 1;
    const uint64_t rowBytes = header.depth == 1 ? (width + 7) / 8 : width * sampleBytes;
    const uint64_t planeBytes = rowBytes * height;
    const bool alpha = transparency >= planeCount && transparency < header.channels && header.depth != 1;
    const int kept = planeCount + (alpha ? 1 : 0);
    // Zip decodes the channels in order: up to the transparency's.
    const int inflated = alpha ? transparency + 1 : planeCount;
    std::vector<int> channels(static_cast<size_t>(planeCount));
    for (int k = 0; k < planeCount; ++k)
        channels[size_t(k)] = k;
    if (alpha)
        channels.push_back(transparency);

    const uint64_t dataStart = in.consumed() + 2;
    const uint16_t compression = in.u16();
    HeldBytes block;
    switch (compression) {
    case kRaw: {
        const uint64_t colourBytes = planeBytes * uint64_t(planeCount);
        if (in.remaining() < colourBytes)
            return kBadValue;
        block = allocate(planeBytes * uint64_t(kept), true);
        if (!block)
            return kNoMemory;
        in.read(block.get(), size_t(colourBytes));
        if (alpha) { // a transparency cut short reads as clear
            in.moveTo(dataStart + uint64_t(transparency) * planeBytes);
            in.read(block.get() + colourBytes, size_t(planeBytes));
        }
        break;
    }
    case kPackBits:
    case kZip:
    case kZipPredicted: {
        const uint64_t held = in.remaining();
        const bool packBits = compression == kPackBits;
        const uint64_t blockSize = planeBytes * uint64_t(packBits ? kept : inflated);
        const uint64_t ratio = packBits ? kMaxPackBitsRatio : kMaxInflateRatio;
        if (planeBytes * uint64_t(kept) > held * ratio + kSlack)
            return kNoMemory; // more than the bytes can hold
        HeldBytes source = allocate(held, false);
        block = allocate(blockSize, true);
        if (!source || !block)
            return kNoMemory;
        const size_t got = in.read(source.get(), size_t(held));
        const int status = packBits ? unpackPlanes(source.get(), got, header, channels, size_t(rowBytes), block.get())
                                    : inflateBlock(source.get(), got, block.get(), size_t(blockSize));
        if (status != kOk)
            return status;
        if (compression == kZipPredicted) {
            if (header.depth == 32)
                undoFloatPrediction(block.get(), size_t(blockSize), size_t(width));
            else
                undoPrediction(block.get(), size_t(blockSize), header.width, header.depth);
        }
        if (!packBits && alpha && transparency != planeCount) // the transparency's plane follows the colours
            std::memmove(block.get() + uint64_t(planeCount) * planeBytes, block.get() + uint64_t(transparency) * planeBytes,
                         size_t(planeBytes));
        break;
    }
    default:
        return kUnknownCompression;
    }

    const uint64_t outRow = header.depth == 1 ? rowBytes : width;
    const uint64_t outPlane = outRow * height;
    if (sampleBytes > 1) { // each sample to its 8-bit value, in place
        uint8_t* p = block.get();
        for (uint64_t i = 0; i < outPlane * uint64_t(kept); ++i)
            p[i] = sampleBytes == 2 ? fromSixteen(p + 2 * i) : fromFloat(p + 4 * i);
    }
    out.data = std::move(block);
    out.size = size_t(outPlane) * size_t(kept);
    out.rowSize = size_t(outRow);
    out.planeSize = size_t(outPlane);
    out.planes = planeCount;
    out.packBits = false;
    for (int k = 0; k < kept; ++k)
        out.nextRowData[k] = size_t(k) * out.planeSize;
    out.transparencyColours = alpha ? (header.mode == PSD_MODE_RGB ? 3 : 1) : 0;
    out.nextRow = 0;
    return kOk;
}

} // namespace psd
