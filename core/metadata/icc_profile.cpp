/*
 * Checks an ICC profile's big-endian header. isWholeIccProfile tests the size, the signature and
 * the tag table bounds, and iccProfileFits adds the device class at byte 12 and the data colour
 * space at byte 16 on top of that.
 */
#include "core/metadata/icc_profile.h"

#include "core/metadata/metadata_limits.h"
#include "core/metadata/tiff_ifd.h"

#include <cstring>

namespace core::metadata {

namespace {

constexpr size_t kHeaderSize = 128;
constexpr size_t kTagEntrySize = 12;

// Callers first ensure at least 132 bytes, so the fields at 12, 16 and 36 are in range.
bool signatureIs(std::span<const uint8_t> profile, size_t at, const char (&signature)[5])
{
    return std::memcmp(profile.data() + at, signature, 4) == 0;
}

} // namespace

bool isWholeIccProfile(std::span<const uint8_t> profile)
{
    if (profile.size() < kHeaderSize + 4 || profile.size() > kMaxIccProfileBytes)
        return false;
    if (loadU32(ByteOrder::Big, profile.data()) != profile.size() || !signatureIs(profile, 36, "acsp"))
        return false;
    const uint64_t tagCount = loadU32(ByteOrder::Big, profile.data() + kHeaderSize);
    // Dividing avoids overflow. For example, a 1000-byte profile allows (1000-132)/12 = 72 tags at
    // most.
    return tagCount <= (profile.size() - kHeaderSize - 4) / kTagEntrySize;
}

bool iccProfileFits(std::span<const uint8_t> profile, MetadataColour colour)
{
    if (!isWholeIccProfile(profile))
        return false;
    const bool pictureClass = signatureIs(profile, 12, "scnr") || signatureIs(profile, 12, "mntr")
                              || signatureIs(profile, 12, "prtr") || signatureIs(profile, 12, "spac");
    return pictureClass && signatureIs(profile, 16, colour == MetadataColour::Rgb ? "RGB " : "GRAY");
}

} // namespace core::metadata
