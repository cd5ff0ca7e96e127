// The PSD reader's benchmark program.
//   psd_bench generate <folder>  writes rgb_packbits.psd and rgb_raw.psd, 6000 x 4000 RGB
//   psd_bench read <file>        opens the file and reads every row, as a picture loader does
#include "psd/psd_reader.h"
#include "psd/psd_test_writer.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

int generate(const std::string& folder)
{
    using namespace psdtest;
    std::vector<Plane> planes;
    for (int k = 0; k < 3; ++k)
        planes.push_back(testPlane(k, kWidth, kHeight));
    for (const auto& [name, compression] : {std::pair{"rgb_packbits.psd", Compression::PackBits},
                                            std::pair{"rgb_raw.psd", Compression::Raw}}) {
        Document doc;
        doc.channels = 3;
        doc.width = kWidth;
        doc.height = kHeight;
        doc.resources = resolutionResource(300, 300);
        doc.image = imageData(compression, planes, kWidth, kHeight, 8);
        const std::string path = folder + "/" + name;
        if (!writeFile(path, doc.bytes())) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

int read(const char* path)
{
    PsdContext* ctx = nullptr;
    if (const int status = psd_open(&ctx, path); status != 0) {
        std::fprintf(stderr, "psd_open %s: %d\n", path, status);
        return 1;
    }
    std::vector<uint8_t> row(4 * size_t(ctx->width));
    unsigned sum = 0;
    for (int32_t y = 0; y < ctx->height; ++y) {
        if (psd_read_row(ctx, row.data(), y) != 0)
            return 1;
        sum += row[size_t(y) % row.size()];
    }
    psd_close(ctx);
    return sum == 0xFFFFFFFFu ? 2 : 0; // keeps the rows from being optimised away
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "generate") == 0)
        return generate(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "read") == 0)
        return read(argv[2]);
    std::fprintf(stderr, "usage: psd_bench generate <folder> | read <file>\n");
    return 64;
}
