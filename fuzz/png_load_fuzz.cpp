// PngOpen and PngLoad on arbitrary bytes, then the record operations on what was read.
// The reader takes a path, so every input is written to one temporary file that is
// reused for the whole run.
#include "core/png/png_load.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string& scratchPath()
{
    static const std::string path = [] {
        std::string pattern = "/tmp/png_load_fuzz-XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd < 0)
            std::abort();
        close(fd);
        return pattern;
    }();
    return path;
}

struct RemoveScratch {
    ~RemoveScratch() { std::remove(scratchPath().c_str()); }
} removeScratch;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = scratchPath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    if (size && std::fwrite(data, 1, size, f) != size) {
        std::fclose(f);
        return 0;
    }
    std::fclose(f);

    core::CPngLoad loader([](std::string_view) {});
    // Inputs that claim huge images are refused by the reader's limit; keep the runs fast.
    loader.setMaxRecordBytes(16u << 20);
    const int64_t pictureSize = loader.PngOpen(path.c_str());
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
