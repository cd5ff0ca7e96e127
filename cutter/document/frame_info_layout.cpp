#include "cutter/document/frame_info_layout.h"

#include <algorithm>
#include <array>

namespace cutter {

namespace {

constexpr int kWordsPerRecord = int(kFrameInfoRecordSize / 4);

void putWord(std::vector<uint8_t>& out, uint32_t word)
{
    out.push_back(uint8_t(word));
    out.push_back(uint8_t(word >> 8));
    out.push_back(uint8_t(word >> 16));
    out.push_back(uint8_t(word >> 24));
}

uint32_t wordAt(std::span<const uint8_t> bytes, std::size_t offset)
{
    return uint32_t(bytes[offset]) | (uint32_t(bytes[offset + 1]) << 8) |
           (uint32_t(bytes[offset + 2]) << 16) | (uint32_t(bytes[offset + 3]) << 24);
}

std::array<int32_t, kWordsPerRecord> wordsOf(const FrameInfoRecord& r)
{
    return {r.state,           r.rect.left,          r.rect.top,          r.rect.right,
            r.rect.bottom,     r.outputMode,         r.magnification,     r.outputRect.left,
            r.outputRect.top,  r.outputRect.right,   r.outputRect.bottom, r.baseRect,
            int32_t(r.backgroundColour), r.outputType, r.sharpening};
}

FrameInfoRecord recordFromWords(const std::array<int32_t, kWordsPerRecord>& w)
{
    FrameInfoRecord r;
    r.state = w[0];
    r.rect = {w[1], w[2], w[3], w[4]};
    r.outputMode = w[5];
    r.magnification = w[6];
    r.outputRect = {w[7], w[8], w[9], w[10]};
    r.baseRect = w[11];
    r.backgroundColour = core::COLORREF(uint32_t(w[12]));
    r.outputType = w[13];
    r.sharpening = w[14];
    return r;
}

} // namespace

FrameInfoRecord recordOf(const WkFrame& frame)
{
    FrameInfoRecord r;
    r.state = frame.state;
    r.rect = frame.rect;
    r.outputMode = frame.outputMode;
    r.magnification = frame.magnification;
    r.outputRect = frame.outputRect;
    r.baseRect = frame.baseRect;
    r.backgroundColour = frame.backgroundColour;
    r.outputType = frame.outputType;
    r.sharpening = frame.sharpening;
    return r;
}

void applyRecord(const FrameInfoRecord& record, WkFrame& frame)
{
    frame.rect = record.rect;
    frame.outputMode = record.outputMode;
    frame.magnification = record.magnification;
    frame.outputRect = record.outputRect;
    // Only the value 1 switches the base rectangle on.
    frame.baseRect = record.baseRect == 1 ? 1 : 0;
    frame.backgroundColour = record.backgroundColour;
    frame.outputType = record.outputType;
    frame.sharpening = record.sharpening;
}

std::vector<uint8_t> encodeFrameInfo(std::span<const FrameInfoRecord> records)
{
    std::vector<uint8_t> out;
    out.reserve(kFrameInfoHeaderSize + records.size() * kFrameInfoRecordSize);
    putWord(out, kFrameInfoMagic);
    putWord(out, uint32_t(records.size()));
    for (const FrameInfoRecord& record : records)
        for (const int32_t word : wordsOf(record))
            putWord(out, uint32_t(word));
    return out;
}

FrameInfoContents decodeFrameInfo(std::span<const uint8_t> prefix, uint64_t fileSize)
{
    FrameInfoContents contents;
    if (prefix.size() < 4 || wordAt(prefix, 0) != kFrameInfoMagic)
        return contents;
    contents.isFrameInfo = true;
    if (prefix.size() < kFrameInfoHeaderSize)
        return contents;

    const auto declared = int32_t(wordAt(prefix, 4));
    if (declared <= 0)
        return contents;
    // The file size cannot be smaller than what was read of it.
    const uint64_t size = std::max<uint64_t>(fileSize, prefix.size());
    const uint64_t inFile = (size - kFrameInfoHeaderSize) / kFrameInfoRecordSize;
    contents.count = int32_t(std::min<uint64_t>(uint64_t(declared), inFile));

    const std::size_t inPrefix = (prefix.size() - kFrameInfoHeaderSize) / kFrameInfoRecordSize;
    const std::size_t kept =
        std::min({std::size_t(contents.count), inPrefix, std::size_t(kFrameInfoRecordLimit)});
    contents.records.reserve(kept);
    for (std::size_t k = 0; k < kept; ++k) {
        const std::size_t offset = kFrameInfoHeaderSize + k * kFrameInfoRecordSize;
        std::array<int32_t, kWordsPerRecord> words{};
        for (int w = 0; w < kWordsPerRecord; ++w)
            words[std::size_t(w)] = int32_t(wordAt(prefix, offset + std::size_t(w) * 4));
        contents.records.push_back(recordFromWords(words));
    }
    return contents;
}

} // namespace cutter
