// PNG: every chunk up to the end, since writers put the eXIf chunk before or after the
// image data; only the ones that carry a profile or EXIF data are read, the others are
// passed over by their lengths.
#include "core/metadata/format_metadata.h"

#include "core/metadata/exif_block.h"
#include "core/metadata/icc_profile.h"
#include "core/metadata/metadata_limits.h"
#include "core/metadata/tiff_ifd.h"
#include "core/metadata/raw_profile_text.h"
#include "core/metadata/zlib_inflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

namespace core::metadata {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFF;
// A walk of more chunks than any real file holds ends there (a gigabyte of image data
// in 8 KiB chunks is 2^17 of them).
constexpr int kMaxChunks = 1 << 20;
constexpr size_t kMaxKeyword = 79;
// A profile compresses; its stream is never much larger than the profile itself.
constexpr size_t kMaxIccChunk = kMaxIccProfileBytes + 1024;
// Two hexadecimal digits a byte, a line break every 36 bytes, and a short head.
constexpr size_t kMaxRawProfileText = 2 * kMaxExifBytes + kMaxExifBytes / 16 + 1024;

// The chunk's data when it is no longer than limit and its check sum holds.
std::optional<std::vector<uint8_t>> readChunkData(const ByteSource& file, uint64_t typeAt, uint32_t length, size_t limit)
{
    if (length > limit)
        return std::nullopt;
    std::vector<uint8_t> typeAndData(4 + size_t(length));
    std::array<uint8_t, 4> crc{};
    if (!file.read(typeAt, typeAndData) || !file.read(typeAt + typeAndData.size(), crc))
        return std::nullopt;
    uLong sum = crc32(0, Z_NULL, 0);
    sum = crc32(sum, typeAndData.data(), uInt(typeAndData.size()));
    if (sum != loadU32(ByteOrder::Big, crc.data()))
        return std::nullopt;
    typeAndData.erase(typeAndData.begin(), typeAndData.begin() + 4);
    return typeAndData;
}

// The keyword ending at the first zero byte of the data (1 to 79 bytes), and where
// what follows it starts; nothing without one.
std::optional<std::pair<std::string_view, size_t>> keywordOf(const std::vector<uint8_t>& data)
{
    const auto searchEnd = data.begin() + ptrdiff_t(std::min(data.size(), kMaxKeyword + 1));
    const auto end = std::find(data.begin(), searchEnd, 0);
    if (end == searchEnd || end == data.begin())
        return std::nullopt;
    const size_t length = size_t(end - data.begin());
    return std::pair{std::string_view(reinterpret_cast<const char*>(data.data()), length), length + 1};
}

std::vector<uint8_t> iccFromChunk(const std::vector<uint8_t>& data)
{
    const auto keyword = keywordOf(data);
    // a compression method byte (0, zlib) follows the name
    if (!keyword || keyword->second >= data.size() || data[keyword->second] != 0)
        return {};
    std::optional<std::vector<uint8_t>> profile =
        inflateBounded(std::span(data).subspan(keyword->second + 1), kMaxIccProfileBytes);
    return profile && isWholeIccProfile(*profile) ? std::move(*profile) : std::vector<uint8_t>{};
}

// "Raw profile type " and the profile's name: "exif", or "APP1" for a JPEG's APP1 segment
// kept whole (ImageMagick spells it either way).
bool isRawExifKeyword(std::string_view keyword)
{
    constexpr std::string_view kPrefix = "Raw profile type ";
    if (!keyword.starts_with(kPrefix))
        return false;
    std::string name(keyword.substr(kPrefix.size()));
    std::transform(name.begin(), name.end(), name.begin(), [](char c) { return char(std::tolower(uint8_t(c))); });
    return name == "exif" || name == "app1";
}

// True when a text chunk's keyword names EXIF data: checked on the chunk's first bytes,
// so the many text chunks of other kinds are not read.
bool isRawExifChunk(const ByteSource& file, uint64_t typeAt, uint32_t length)
{
    std::vector<uint8_t> head(std::min<size_t>(length, kMaxKeyword + 1));
    if (!file.read(typeAt + 4, head))
        return false;
    const auto keyword = keywordOf(head);
    return keyword && isRawExifKeyword(keyword->first);
}

// The EXIF block of a "Raw profile type exif" tEXt or zTXt chunk.
std::vector<uint8_t> exifFromRawProfile(const std::vector<uint8_t>& data, bool compressed)
{
    const auto keyword = keywordOf(data);
    if (!keyword)
        return {};
    std::span<const uint8_t> text = std::span(data).subspan(keyword->second);
    std::optional<std::vector<uint8_t>> inflated;
    if (compressed) {
        if (text.empty() || text[0] != 0)
            return {};
        inflated = inflateBounded(text.subspan(1), kMaxRawProfileText);
        if (!inflated)
            return {};
        text = *inflated;
    }
    const std::optional<std::vector<uint8_t>> bytes = rawProfileBytes(text, kMaxExifBytes + sizeof kExifPrefix);
    return bytes ? exifBlockFrom(*bytes) : std::vector<uint8_t>{};
}

} // namespace

PictureMetadata readPngMetadata(const ByteSource& file)
{
    std::array<uint8_t, 8> signature{};
    if (!file.read(0, signature) || !std::equal(signature.begin(), signature.end(), kSignature))
        return {};
    PictureMetadata metadata;
    bool iccSeen = false, exifSeen = false;
    std::vector<uint8_t> rawProfileExif;
    uint64_t pos = sizeof kSignature;
    for (int chunk = 0; chunk < kMaxChunks; ++chunk) {
        std::array<uint8_t, 8> head{};
        if (!file.read(pos, head))
            break;
        const uint32_t length = loadU32(ByteOrder::Big, head.data());
        const std::string_view type(reinterpret_cast<const char*>(head.data() + 4), 4);
        if (length > kMaxChunkLength || type == "IEND")
            break;
        const uint64_t typeAt = pos + 4;
        if (type == "iCCP" && !iccSeen) {
            iccSeen = true;
            if (auto data = readChunkData(file, typeAt, length, kMaxIccChunk))
                metadata.iccProfile = iccFromChunk(*data);
        } else if (type == "eXIf" && !exifSeen) {
            exifSeen = true;
            if (auto data = readChunkData(file, typeAt, length, kMaxExifBytes + sizeof kExifPrefix))
                metadata.exif = exifBlockFrom(*data);
        } else if ((type == "zTXt" || type == "tEXt") && rawProfileExif.empty() && isRawExifChunk(file, typeAt, length)) {
            const bool compressed = type == "zTXt";
            if (auto data = readChunkData(file, typeAt, length, kMaxRawProfileText))
                rawProfileExif = exifFromRawProfile(*data, compressed);
        }
        pos += 12 + uint64_t(length);
    }
    if (metadata.exif.empty())
        metadata.exif = std::move(rawProfileExif);
    return metadata;
}

} // namespace core::metadata
