#include "cutter/document/clipboard_dib.h"

#include "core/dib.h"

#include <algorithm>
#include <cstring>

namespace cutter {
namespace {

constexpr uint32_t kRgb = 0;
constexpr uint32_t kBitFields = 3;

// Where the parts of an accepted block lie.
struct BlockLayout {
    int width = 0;
    int rows = 0;
    bool topDown = false;
    int bitCount = 0;
    uint32_t tableEntries = 0;   // colour table entries kept (1, 4 and 8 bits)
    uint64_t tableBytes = 0;     // bytes between the header and the pixels
    uint64_t stride = 0;
    uint64_t pixelOffset = 0;
};

bool readLayout(std::span<const uint8_t> block, BlockLayout& out, DibBlockError& error)
{
    error = DibBlockError::Unsupported;
    if (block.size() < core::kInfoHeaderSize)
        return false;
    const uint8_t* h = block.data();
    const uint32_t headerSize = core::readLe32(h);
    const int32_t width = core::readLeS32(h + 4);
    const int32_t height = core::readLeS32(h + 8);
    const int bitCount = core::readLe16(h + 14);
    const uint32_t compression = core::readLe32(h + 16);
    const uint32_t clrUsed = core::readLe32(h + 32);
    if (headerSize < core::kInfoHeaderSize || headerSize > block.size())
        return false;
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return false;

    switch (bitCount) {
    case 1:
    case 4:
    case 8: {
        if (compression != kRgb)
            return false;
        const uint32_t most = 1u << bitCount;
        out.tableEntries = clrUsed != 0 && clrUsed < most ? clrUsed : most;
        out.tableBytes = uint64_t(out.tableEntries) * 4;
        break;
    }
    case 24:
    case 32: {
        if (compression != kRgb && !(bitCount == 32 && compression == kBitFields))
            return false;
        // Masks follow only a plain 40-byte header; larger headers carry them inside.
        const uint64_t masks = compression == kBitFields && headerSize == core::kInfoHeaderSize ? 12 : 0;
        // An optional colour table of a true-colour block lies before its pixels.
        out.tableBytes = masks + uint64_t(clrUsed) * 4;
        break;
    }
    default:
        return false;
    }

    out.width = width;
    out.rows = height < 0 ? -height : height;
    out.topDown = height < 0;
    out.bitCount = bitCount;
    out.stride = core::dibStride(width, bitCount);
    out.pixelOffset = uint64_t(headerSize) + out.tableBytes;
    if (out.stride == 0 || out.pixelOffset > block.size())
        return false;
    // Compare against what is left so that nothing is computed past the block.
    if (uint64_t(out.rows) > (block.size() - out.pixelOffset) / out.stride)
        return false;
    error = DibBlockError::None;
    return true;
}

} // namespace

core::Picture pictureFromClipboardDib(std::span<const uint8_t> block, DibBlockError& error)
{
    BlockLayout in;
    if (!readLayout(block, in, error))
        return {};

    core::NewDib spec;
    spec.width = in.width;
    spec.height = in.rows;
    spec.bitCount = in.bitCount == 32 ? 24 : in.bitCount;
    spec.paletteEntries = in.bitCount <= 8 ? in.tableEntries : 0;
    const uint8_t* h = block.data();
    if (in.bitCount <= 8) {
        const uint32_t clrUsed = core::readLe32(h + 32);
        spec.clrUsed = clrUsed == 0 ? 0 : in.tableEntries;
        spec.clrImportant = std::min(core::readLe32(h + 36), in.tableEntries);
    }
    spec.xPelsPerMeter = core::readLeS32(h + 24);
    spec.yPelsPerMeter = core::readLeS32(h + 28);
    if (core::dibByteSize(spec) == 0) {
        error = DibBlockError::Unsupported;
        return {};
    }
    core::Picture pic = core::createDib(spec);
    if (!pic) {
        error = DibBlockError::NoMemory;
        return {};
    }
    auto out = core::mutableDib(pic);
    if (!out) {
        error = DibBlockError::NoMemory;
        return {};
    }

    const uint8_t* table = block.data() + core::readLe32(h);
    if (spec.paletteEntries != 0)
        std::memcpy(out->palette(), table, size_t(spec.paletteEntries) * 4);
    const uint8_t* pixels = block.data() + in.pixelOffset;
    for (int stored = 0; stored < in.rows; ++stored) {
        const int source = in.topDown ? in.rows - 1 - stored : stored;
        const uint8_t* src = pixels + uint64_t(source) * in.stride;
        uint8_t* dst = out->row(stored);
        if (in.bitCount != 32) {
            std::memcpy(dst, src, size_t(in.stride));
            continue;
        }
        for (int x = 0; x < in.width; ++x)
            std::memcpy(dst + size_t(x) * 3, src + size_t(x) * 4, 3);
    }
    error = DibBlockError::None;
    return pic;
}

std::vector<uint8_t> clipboardDibFromPicture(const core::Picture& picture)
{
    if (!core::inspectDib(picture))
        return {};
    const auto bytes = picture.bytes().subspan(core::kFileHeaderSize);
    return {bytes.begin(), bytes.end()};
}

} // namespace cutter
