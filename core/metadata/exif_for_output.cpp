// The EXIF block an output picture carries: the source's, rebuilt with what no longer
// holds for the output changed or left out.
#include "core/metadata/picture_metadata.h"

#include "core/metadata/byte_source.h"
#include "core/metadata/exif_tree.h"
#include "core/metadata/metadata_limits.h"

namespace core {

namespace {

using namespace metadata;

constexpr uint16_t kTopLeft = 1;

// IFD0 fields that describe how the source stored its pixels or where in its file they
// lie: wrong or dangling beside another picture. The output file states its own sides,
// layout and resolution.
bool describesSourcePixels(uint16_t tag)
{
    switch (tag) {
    case 0x00FE: case 0x00FF:                         // (New)SubfileType
    case 0x0100: case 0x0101:                         // ImageWidth, ImageLength
    case 0x0102: case 0x0103: case 0x0106:            // BitsPerSample, Compression, Photometric
    case 0x0111: case 0x0115: case 0x0116: case 0x0117: // strips, SamplesPerPixel
    case 0x011A: case 0x011B: case 0x011C: case 0x0128: // resolution, PlanarConfiguration
    case 0x0140:                                      // ColorMap
    case 0x0142: case 0x0143: case 0x0144: case 0x0145: // tiles
    case 0x014A:                                      // SubIFDs
    case 0x0152: case 0x0153:                         // ExtraSamples, SampleFormat
    case 0x0201: case 0x0202:                         // JPEGInterchangeFormat(Length)
    case 0x0212:                                      // YCbCrSubSampling
        return true;
    default:
        return false;
    }
}

void setNumber(ExifFields& fields, ByteOrder order, uint16_t tag, uint16_t type, uint32_t value)
{
    ExifField field{tag, type, 1, std::vector<uint8_t>(typeSize(type))};
    if (type == kTypeShort)
        storeU16(order, uint16_t(value), field.value.data());
    else
        storeU32(order, value, field.value.data());
    if (ExifField* present = findField(fields, tag))
        *present = std::move(field);
    else
        fields.push_back(std::move(field));
}

} // namespace

std::vector<uint8_t> exifForOutput(std::span<const uint8_t> exif, int width, int height)
{
    if (width <= 0 || height <= 0 || exif.size() > kMaxExifBytes)
        return {};
    const MemorySource source(exif);
    std::optional<ExifTree> tree =
        readExifTree(source, [](uint16_t tag) { return !describesSourcePixels(tag); }, kMaxExifBytes);
    if (!tree)
        return {};
    setNumber(tree->primary, tree->order, kTagOrientation, kTypeShort, kTopLeft);
    if (tree->exif) {
        setNumber(*tree->exif, tree->order, kTagPixelXDimension, kTypeLong, uint32_t(width));
        setNumber(*tree->exif, tree->order, kTagPixelYDimension, kTypeLong, uint32_t(height));
    }
    return writeExifTree(*tree, kMaxExifBytes);
}

} // namespace core
