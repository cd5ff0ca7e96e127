#include "psd/psd_patterns.h"

#include "psd/psd_status.h"

#include <algorithm>

namespace psd {

namespace {

constexpr uint32_t kPatternVersion1 = 1;
constexpr uint32_t kIndexedMode = 2;
constexpr int64_t kPaletteBytes = 256 * 3;
constexpr uint32_t kChannelHeader = 23; // depth, rectangle, second depth, compression
constexpr int64_t kTrailingBytes = 12;  // a pattern ends its channels when no more than this is left

bool isPatternMode(int32_t mode) { return (mode >= 0 && mode <= 4) || (mode >= 7 && mode <= 9); }

// Whether a pattern of the mode can be kept at the document's depth (bitmap patterns
// by their own channel depth).
bool patternModeSupported(int32_t mode, int documentDepth, int32_t channelDepth)
{
    switch (mode) {
    case 0: return channelDepth == 1;
    case 2:
    case 7: return documentDepth == 8;
    case 1:
    case 3:
    case 4:
    case 8:
    case 9: return documentDepth == 8 || documentDepth == 16;
    default: return false;
    }
}

// One channel of the pattern's data. The first written channel notes its depth; later
// written ones must have the same.
int readPatternChannel(PsdInput& in, const PsdHeader& header, ChannelScratch& scratch, PatternRecord& pattern)
{
    const bool written = (in.u32() & 0xFF) == 1;
    const uint32_t length = in.u32();
    if (length < kChannelHeader)
        return kOk;
    const int32_t depth = in.s32();
    in.skip(18); // rectangle and a second depth
    const uint8_t compression = in.u8();
    if (!written) {
        in.skip(length - kChannelHeader);
        return kOk;
    }
    if (pattern.writtenChannels == 0)
        pattern.depth = depth;
    else if (depth != pattern.depth)
        return kBadValue;
    ++pattern.writtenChannels;
    if (const int status = scratch.read(in, length - kChannelHeader); status != kOk)
        return status;
    PlaneShape shape;
    shape.size = uint64_t(planeBytes(pattern.width, pattern.height, header.depth));
    shape.rows = pattern.height;
    shape.depth = header.depth;
    return checkChannelData(compression, scratch.data(), scratch.size(), shape);
}

} // namespace

int readPattern(PsdInput& in, const PsdHeader& header, ChannelScratch& scratch, std::vector<PatternRecord>& patterns)
{
    const uint32_t length = in.u32();
    const uint64_t rounded = (uint64_t(length) + 3) / 4 * 4;
    const uint64_t start = in.consumed();
    if (in.u32() != kPatternVersion1)
        return kPatternVersion;
    PatternRecord& pattern = patterns.emplace_back();
    pattern.mode = in.s32();
    if (!isPatternMode(pattern.mode))
        return kBadValue;
    pattern.height = in.u16();
    pattern.width = in.u16();
    in.skipUnicode(); // name
    in.skip(in.u8());               // unique id
    if (uint32_t(pattern.mode) == kIndexedMode)
        in.skip(kPaletteBytes);
    pattern.dataVersion = in.s32();
    in.u32(); // length, not used
    for (int16_t& side : pattern.rect)
        side = int16_t(in.s32());
    const int32_t channels = in.s32();
    for (int32_t k = 0; k < channels; ++k) {
        if (const int status = readPatternChannel(in, header, scratch, pattern); status != kOk)
            return status;
        const int64_t left = int64_t(start + rounded) - int64_t(in.consumed());
        // At the file's end every further channel reads as an empty one.
        if (left <= kTrailingBytes || in.remaining() == 0)
            break;
    }
    if (!patternModeSupported(pattern.mode, header.depth, pattern.depth))
        return kBadValue;
    in.skipToBlockEnd(start, rounded);
    return kOk;
}

} // namespace psd
