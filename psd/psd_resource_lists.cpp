// Image resources kept as lists or byte copies. Every count is checked against the
// bytes left in the file before anything is made for it.
#include "psd/psd_resource_readers.h"

#include "psd/psd_status.h"

namespace psd {

namespace {

// The thumbnail head before its image bytes: six 32-bit values and two 16-bit ones, 6*4 + 2*2 =
// 28.
constexpr uint32_t kThumbnailHeaderSize = 28;

// Before allocating, refuses with -4 when the file cannot back count bytes. The vector is then
// shrunk to what read returned, so a short file yields fewer bytes rather than an error.
int keepBytes(PsdInput& in, uint64_t count, std::vector<uint8_t>& out)
{
    if (!in.backs(count, 1))
        return kNoMemory;
    out.resize(size_t(count));
    out.resize(in.read(out.data(), out.size()));
    return 0;
}

int readGroupIds(PsdInput& in, const ResourceBlock& block, PsdResources& out)
{
    // The ids are 16-bit values back to back, so the padded size halved gives the count; for
    // example, a 6-byte block gives 3 ids.
    const uint64_t count = block.padded / 2;
    if (!in.backs(count, 2))
        return kNoMemory;
    out.groupIds.resize(size_t(count));
    for (uint16_t& id : out.groupIds)
        id = in.u16();
    out.hasGroupIds = true;
    return 0;
}

// The version must be 1. Each guide takes 5 bytes (a 32-bit location and a direction byte), and
// that is the size the count is checked against. hasGrid is set even when the version is refused.
int readGrid(PsdInput& in, PsdResources& out)
{
    out.gridVersion = in.u32();
    out.gridHorizontal = in.u32();
    out.gridVertical = in.u32();
    const uint32_t count = in.u32();
    out.hasGrid = true;
    if (out.gridVersion != 1)
        return kBadValue;
    if (!in.backs(count, 5))
        return kNoMemory;
    out.guides.resize(count);
    for (Guide& guide : out.guides) {
        guide.location = in.s32();
        guide.direction = in.u8();
    }
    return 0;
}

// Both 1033 and 1036 come here. Only format 0 or 1, with 24 bits per pixel in one plane, is
// accepted. The bytes after the 28-byte head are kept unchanged; none are kept when the block is
// no longer than the head.
int readThumbnail(PsdInput& in, const ResourceBlock& block, PsdResources& out)
{
    out.thumbnailFormat = in.u32();
    out.thumbnailWidth = in.u32();
    out.thumbnailHeight = in.u32();
    out.thumbnailRowBytes = in.u32();
    out.thumbnailTotalSize = in.u32();
    out.thumbnailCompressedSize = in.u32();
    out.thumbnailBitsPerPixel = in.u16();
    out.thumbnailPlanes = in.u16();
    out.hasThumbnail = true;
    if (out.thumbnailFormat > 1 || out.thumbnailBitsPerPixel != 24 || out.thumbnailPlanes != 1)
        return kBadValue;
    const uint64_t dataSize = block.padded > kThumbnailHeaderSize ? block.padded - kThumbnailHeaderSize : 0;
    return keepBytes(in, dataSize, out.thumbnail);
}

int readSamplers(PsdInput& in, PsdResources& out)
{
    out.samplerVersion = in.u32();
    const uint32_t count = in.u32();
    out.hasSamplers = true;
    if (out.samplerVersion != 1)
        return kBadValue;
    // Each sampler takes 10 bytes: two 32-bit coordinates and a 16-bit colour space.
    if (!in.backs(count, 10))
        return kNoMemory;
    out.samplers.resize(count);
    for (ColourSampler& sampler : out.samplers) {
        sampler.vertical = in.s32();
        sampler.horizontal = in.s32();
        sampler.colourSpace = in.s16();
    }
    return 0;
}

int readUrlList(PsdInput& in, PsdResources& out)
{
    const uint32_t count = in.u32();
    // Each entry needs at least 12 bytes: two 32-bit values and the string's 32-bit length.
    if (!in.backs(count, 12))
        return kNoMemory;
    // Clearing first means no entries from an earlier 1054 block remain. If a string fails,
    // hasUrlList stays unset while the entries already read stay in urls.
    out.urls.clear();
    out.urls.resize(count);
    for (UrlEntry& entry : out.urls) {
        entry.value = in.u32();
        entry.id = in.u32();
        if (const int status = readUnicode(in, entry.url); status != 0)
            return status;
    }
    out.hasUrlList = true;
    return 0;
}

int readVersionInfo(PsdInput& in, PsdResources& out)
{
    out.version = in.u32();
    out.hasRealMergedData = in.u8() != 0;
    // A -4 from either string stops the reader before fileVersion is read and before the flag is
    // set.
    if (const int status = readUnicode(in, out.writerName); status != 0)
        return status;
    if (const int status = readUnicode(in, out.readerName); status != 0)
        return status;
    out.fileVersion = in.u32();
    out.hasVersionInfo = true;
    return 0;
}

} // namespace

int readUnicode(PsdInput& in, Utf16& out)
{
    const uint32_t length = in.u32();
    // Two bytes per unit are checked against the file before resizing; a length of 0 gives an
    // empty string.
    if (!in.backs(length, 2))
        return kNoMemory;
    out.resize(length);
    for (uint16_t& unit : out)
        unit = in.u16();
    return 0;
}

// Dispatches by resource id; ids without a case return 0. EXIF is taken once, and a second 1058 or
// 1059 block gives -3. XMP keeps the last block's bytes. Both copy block.size rather than the
// padded size, so the pad byte is left out.
int readListResource(PsdInput& in, const ResourceBlock& block, PsdResources& out)
{
    switch (block.id) {
    case 1026: return readGroupIds(in, block, out);
    case 1032: return readGrid(in, out);
    case 1033:
    case 1036: return readThumbnail(in, block, out);
    case 1038: return readSamplers(in, out);
    case 1054: return readUrlList(in, out);
    case 1057: return readVersionInfo(in, out);
    case 1058:
    case 1059:
        if (out.hasExif)
            return kBadValue;
        out.hasExif = true;
        return keepBytes(in, block.size, out.exif);
    case 1060:
        out.hasXmp = true;
        return keepBytes(in, block.size, out.xmp);
    default: return 0;
    }
}

} // namespace psd
