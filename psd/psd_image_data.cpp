#include "psd/psd_image_data.h"

#include "psd/psd_reader.h"
#include "psd/psd_status.h"
#include "psd/psd_zip.h"

#include <algorithm>

namespace psd {

namespace {

enum Compression : uint16_t { kRaw = 0, kPackBits = 1, kZip = 2, kZipPredicted = 3 };

// Deflate cannot expand its input by more than this factor (a 258-byte match coded in
// about two bits), so no zip block larger than this many times the held bytes can be real.
constexpr uint64_t kMaxInflateRatio = 1032;
constexpr uint64_t kInflateSlack = 1024;

struct LayoutRow {
    int32_t layout;
    uint16_t channels;
    int32_t colour;
    int32_t alpha;
    uint16_t depth;
    int planes;
};

constexpr LayoutRow kLayouts[] = {
    {1, 1, 1, 0, 1, 1}, {2, 1, 1, 0, 8, 1}, {3, 2, 1, 1, 8, 1}, {4, 3, 3, 0, 8, 3},
    {5, 4, 3, 1, 8, 3}, {6, 4, 4, 0, 8, 4}, {7, 5, 4, 1, 8, 4},
};

const LayoutRow* findLayout(const PsdHeader& header, const PsdResources& resources)
{
    const bool named = resources.alphaCount >= 0;
    const int32_t colour = named ? resources.colourCount : header.channels;
    const int32_t alpha = named ? resources.alphaCount : 0;
    for (const LayoutRow& row : kLayouts)
        if (row.channels == header.channels && row.colour == colour && row.alpha == alpha
            && row.depth == header.depth)
            return &row;
    return nullptr;
}

HeldBytes allocate(size_t size, bool zeroed)
{
    void* p = zeroed ? std::calloc(std::max<size_t>(size, 1), 1) : std::malloc(std::max<size_t>(size, 1));
    return HeldBytes(static_cast<uint8_t*>(p));
}

uint16_t entryAt(const PsdImageData& image, size_t offset)
{
    if (offset > image.size || image.size - offset < 2)
        return 0; // a table cut short reads as empty rows
    const uint8_t* p = image.data.get() + offset;
    return uint16_t(p[0] << 8 | p[1]);
}

// Finds where each delivered channel's table entries and compressed rows begin, and the
// transparency's (in its slot after them). Every offset is kept within the held bytes;
// rows past them come out as padding.
void locatePackBitsRows(PsdImageData& image, uint16_t channels, int32_t height, int transparency)
{
    const uint64_t tableSize = uint64_t(channels) * uint64_t(height) * 2;
    const size_t held = image.size;
    size_t rowData = size_t(std::min<uint64_t>(tableSize, held));
    const int last = std::max(image.planes - 1, transparency);
    for (int k = 0; k <= last; ++k) {
        const uint64_t entry = uint64_t(k) * uint64_t(height) * 2;
        const int slot = k < image.planes ? k : k == transparency ? image.planes : -1;
        if (slot >= 0) {
            image.nextEntry[slot] = size_t(std::min<uint64_t>(entry, held));
            image.nextRowData[slot] = rowData;
        }
        uint64_t sum = 0;
        for (int32_t y = 0; y < height; ++y)
            sum += entryAt(image, size_t(entry) + 2 * size_t(y));
        rowData = size_t(std::min<uint64_t>(rowData + sum, held));
    }
    if (transparency >= 0 && transparency < image.planes) { // also delivered
        image.nextEntry[image.planes] = image.nextEntry[transparency];
        image.nextRowData[image.planes] = image.nextRowData[transparency];
    }
}

int holdRestOfFile(PsdInput& in, HeldBytes& held, size_t& size)
{
    size = size_t(in.remaining());
    held = allocate(size, false);
    if (!held)
        return kNoMemory;
    size = in.read(held.get(), size);
    return 0;
}

} // namespace

int readImageData(PsdInput& in, const PsdHeader& header, const PsdResources& resources, int transparency,
                  PsdImageData& out, int32_t& layout)
{
    const LayoutRow* chosen = findLayout(header, resources);
    if (!chosen)
        return kNoRowLayout;
    layout = chosen->layout;
    out.planes = chosen->planes;
    if (transparency >= header.channels || header.depth != 8)
        transparency = -1;
    out.transparencyColours = transparency < 0 ? 0 : header.mode == PSD_MODE_RGB ? 3 : 1;
    out.rowSize = header.depth == 1 ? (size_t(header.width) + 7) / 8 : size_t(header.width);
    out.planeSize = out.rowSize * size_t(header.height);
    const size_t blockSize = out.planeSize * header.channels;

    const uint16_t compression = in.u16();
    switch (compression) {
    case kRaw: {
        if (in.remaining() < blockSize)
            return kBadValue;
        out.data = allocate(blockSize, false);
        if (!out.data)
            return kNoMemory;
        out.size = in.read(out.data.get(), blockSize);
        break;
    }
    case kPackBits: {
        if (const int status = holdRestOfFile(in, out.data, out.size); status != 0)
            return status;
        out.packBits = true;
        locatePackBitsRows(out, header.channels, header.height, transparency);
        if (out.planes > 1 || transparency >= 0) {
            out.scratch = allocate((size_t(out.planes) + 1) * size_t(header.width), false);
            if (!out.scratch)
                return kNoMemory;
        }
        break;
    }
    case kZip:
    case kZipPredicted: {
        if (blockSize > in.remaining() * kMaxInflateRatio + kInflateSlack)
            return kNoMemory;
        out.data = allocate(blockSize, true);
        if (!out.data)
            return kNoMemory;
        out.size = blockSize;
        HeldBytes source;
        size_t sourceSize = 0;
        if (const int status = holdRestOfFile(in, source, sourceSize); status != 0)
            return status;
        if (const int status = inflateBlock(source.get(), sourceSize, out.data.get(), blockSize); status != 0)
            return status;
        if (compression == kZipPredicted)
            undoPrediction(out.data.get(), blockSize, header.width, header.depth);
        break;
    }
    default:
        return kUnknownCompression;
    }
    if (!out.packBits) {
        for (int k = 0; k < out.planes; ++k)
            out.nextRowData[k] = size_t(k) * out.planeSize;
        if (transparency >= 0)
            out.nextRowData[out.planes] = size_t(transparency) * out.planeSize;
    }
    out.nextRow = 0;
    return 0;
}

} // namespace psd
