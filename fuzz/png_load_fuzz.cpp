// PngOpen and PngLoad on arbitrary bytes, then the record operations on what was read.
// The reader takes a path: every input goes through the run's scratch file.
#include "core/png/png_load.h"
#include "fuzz/scratch_file.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = fuzzing::writeScratch(data, size);
    if (!path)
        return 0;

    core::CPngLoad loader([](std::string_view) {});
    // Inputs that claim huge images are refused by the reader's limit; keep the runs fast.
    loader.setMaxRecordBytes(16u << 20);
    const int64_t pictureSize = loader.PngOpen(path);
    if (pictureSize < 0)
        return 0;
    std::vector<uint8_t> buffer(static_cast<size_t>(pictureSize));
    if (loader.PngLoad(buffer, 0x808080) != 0)
        std::abort();

    const core::PngRecord& record = *loader.GetRecord();
    if (uint64_t(record.width()) * uint64_t(record.height()) <= 64 * 64) {
        core::PngRecord cut = loader.CropRecord(1, 1, record.width() - 1, record.height());
        core::CPngLoad::RotateRecord(cut, 1);
        (void)core::CPngLoad::ScaleRecord(cut, 0.37);
        (void)core::CPngLoad::ScaleRecord(cut, 1.6);
        (void)loader.RecordToPicture(core::CPngLoad::AlphaMode::Drop, 0);
    }
    return 0;
}
