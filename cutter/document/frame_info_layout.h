#pragma once
// The bytes of a frame info file (".wif"): the magic 0x02214231, a record count n and n
// records of 15 little-endian int32, with no padding. The same bytes on any host.
// Decoding takes outside bytes: it reads only what is really there, never more records
// than the frame table holds, and treats a negative count as none.

#include "core/colorref.h"
#include "cutter/document/wk_frame.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace cutter {

inline constexpr uint32_t kFrameInfoMagic = 0x02214231;
inline constexpr std::size_t kFrameInfoHeaderSize = 8;
inline constexpr std::size_t kFrameInfoRecordSize = 60;
// The reader's record buffer holds as many records as the frame table.
inline constexpr int kFrameInfoRecordLimit = kFrameLimit;
// A file prefix long enough for the header and every record the reader keeps.
inline constexpr std::size_t kFrameInfoPrefixSize =
    kFrameInfoHeaderSize + kFrameInfoRecordSize * std::size_t(kFrameInfoRecordLimit);

// What a record carries of a frame: everything but the name and the tracker.
struct FrameInfoRecord {
    int32_t state = kFrameUsed;
    Rect rect{};
    int32_t outputMode = 0;
    int32_t magnification = 0;
    Rect outputRect{};
    int32_t baseRect = 0;
    core::COLORREF backgroundColour = 0;
    int32_t outputType = 0;
    int32_t sharpening = 0;

    bool operator==(const FrameInfoRecord&) const = default;
};

FrameInfoRecord recordOf(const WkFrame& frame);
// Gives the frame the record's rectangle and output properties (not its state).
void applyRecord(const FrameInfoRecord& record, WkFrame& frame);

// The whole file for these records.
std::vector<uint8_t> encodeFrameInfo(std::span<const FrameInfoRecord> records);

struct FrameInfoContents {
    bool isFrameInfo = false;   // the magic was there
    // min(n, whole records in the file), 0 for a missing or negative n. Larger than the
    // records kept when the file holds more than the reader takes.
    int32_t count = 0;
    std::vector<FrameInfoRecord> records;   // the first min(count, limit) records
};

// Decodes the prefix of a file of fileSize bytes (the prefix may stop before the end of
// the file; pass kFrameInfoPrefixSize bytes or the whole file). Records are taken only
// from bytes the prefix really holds.
FrameInfoContents decodeFrameInfo(std::span<const uint8_t> prefix, uint64_t fileSize);

} // namespace cutter
