// readPictureMetadata on arbitrary bytes and the output rules on what it read; the bytes
// also go to exifForOutput directly as an EXIF block. Whatever exifForOutput gives must
// read back to itself, and nothing read may exceed its bound.
#include "core/metadata/picture_metadata.h"
#include "fuzz/scratch_file.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr size_t kMaxProfile = size_t(16) << 20;
constexpr size_t kMaxExif = size_t(4) << 20;

void checkSettled(const std::vector<uint8_t>& exif, int width, int height)
{
    if (exif.size() > kMaxExif)
        std::abort();
    if (!exif.empty() && core::exifForOutput(exif, width, height) != exif)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    checkSettled(core::exifForOutput({data, size}, 3, 2), 3, 2);

    const char* path = fuzzing::writeScratch(data, size);
    if (!path)
        return 0;
    const core::PictureMetadata read = core::readPictureMetadata(path);
    if (read.iccProfile.size() > kMaxProfile || read.exif.size() > kMaxExif)
        std::abort();
    const core::PictureMetadata output = core::metadataForOutput(read, 17, 5, core::MetadataColour::Rgb);
    checkSettled(output.exif, 17, 5);
    return 0;
}
