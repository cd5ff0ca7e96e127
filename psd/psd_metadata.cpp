#include "psd/psd_metadata.h"

#include "psd/psd_header.h"
#include "psd/psd_input.h"
#include "psd/psd_resource_block.h"
#include "psd/psd_status.h"

namespace psd {

namespace {

constexpr uint16_t kIccProfileResource = 1039;
constexpr uint16_t kExifResource = 1058;

void keepBlock(PsdInput& in, const ResourceBlock& block, size_t limit, std::vector<uint8_t>& out)
{
    if (!out.empty() || block.size > limit || !in.backs(block.size, 1))
        return;
    out.resize(block.size);
    if (in.read(out.data(), out.size()) != out.size())
        out.clear();
}

} // namespace

int readDocumentMetadata(const char* path, size_t iccLimit, size_t exifLimit, DocumentMetadata& out)
{
    PsdInput in;
    if (const int status = in.open(path); status != 0)
        return status;
    PsdHeader header;
    if (const int status = readHeader(in, header, HeaderRules::CompositeOnly); status != kOk)
        return status;
    in.skip(in.u32()); // the colour mode data
    const uint32_t sectionLength = in.u32();
    const uint64_t sectionEnd = in.consumed() + sectionLength;

    // Every block head takes at least four bytes, and a read at the file's end moves
    // nothing, so the walk ends at the section's end or at the file's.
    while (in.consumed() < sectionEnd && in.remaining() > 0) {
        ResourceBlock block;
        if (readResourceBlockHead(in, block) < 0)
            return kNoResourceSignature;
        if (block.id == kIccProfileResource)
            keepBlock(in, block, iccLimit, out.iccProfile);
        else if (block.id == kExifResource)
            keepBlock(in, block, exifLimit, out.exif);
        in.skipToBlockEnd(block.start, block.padded);
    }
    return kOk;
}

} // namespace psd
