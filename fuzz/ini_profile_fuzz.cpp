// The settings file trimora-cut reads: any bytes give some keys or none, never a crash.
#include "cutter/tools/trimora_cut/ini_profile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    trimora_cut::IniProfile profile;
    profile.parse(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)profile.readInt("MASTER", "OUTPUTMAG", 100);
    (void)profile.readString("MASTER", "OUTPUTNAME", "%D-$");
    return 0;
}
