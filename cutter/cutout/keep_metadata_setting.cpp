#include "cutter/cutout/keep_metadata_setting.h"

#include <string_view>

namespace cutter {
namespace {

constexpr std::string_view kSection = "Settings";
constexpr std::string_view kKeepMetadataKey = "CUTOUT_METADATA";

} // namespace

bool readKeepMetadata(const core::Profile& profile)
{
    return profile.readInt(kSection, kKeepMetadataKey, 1) != 0;
}

void writeKeepMetadata(core::Profile& profile, bool keep)
{
    profile.writeInt(kSection, kKeepMetadataKey, keep ? 1 : 0);
}

} // namespace cutter
