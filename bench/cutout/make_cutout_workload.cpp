// Writes the cut-out benchmark's workload: an 8000 x 6000 24-bit PNG with photo-like
// content and, for every output type and scale measured, a layout of 10 x 10 frames of
// 500 x 350, each centred in its cell of the picture.
// Usage: make_cutout_workload DIR   -> DIR/big.png, DIR/grid_<type>_<percent>.wif
#include "core/dib.h"
#include "core/png/png_load.h"
#include "cutter/cutout/document_picture_writer.h"
#include "cutter/document/frame_info_file.h"
#include "cutter/document/trimora_doc.h"
#include "cutter/tools/trimora_cut/flag_prompter.h"
#include "cutter/tools/trimora_cut/ini_profile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kWidth = 8000, kHeight = 6000, kGrid = 10, kFrameW = 500, kFrameH = 350;

// Smooth gradients with texture and hard edges, so that every codec has real work.
core::Picture photo()
{
    core::NewDib spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.xPelsPerMeter = spec.yPelsPerMeter = 3780;
    core::Picture pic = core::createDib(spec);
    const auto d = core::mutableDib(pic);
    if (!d)
        return {};
    uint32_t noise = 12345;
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = d->imageRow(y);
        for (int x = 0; x < kWidth; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = int(noise >> 28) - 8;
            const bool edge = ((x / 257) + (y / 193)) % 5 == 0;
            const double wave = 40 * std::sin(x * 0.013) * std::cos(y * 0.011);
            const int r = int(120 + 100 * x / kWidth + wave) + grain + (edge ? 60 : 0);
            const int g = int(60 + 150 * y / kHeight - wave) + grain;
            const int b = int(200 - 120 * (x + y) / (kWidth + kHeight)) + grain - (edge ? 50 : 0);
            row[3 * x] = uint8_t(std::clamp(b, 0, 255));
            row[3 * x + 1] = uint8_t(std::clamp(g, 0, 255));
            row[3 * x + 2] = uint8_t(std::clamp(r, 0, 255));
        }
    }
    return pic;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_cutout_workload DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    core::CPngLoad png;
    if (png.PngSave((dir + "/big.png").c_str(), photo()) != 0) {
        std::fprintf(stderr, "cannot write %s/big.png\n", dir.c_str());
        return 1;
    }
    const std::map<std::string, int> types{{"bmp", 0}, {"jpg", 3}, {"tif", 5}, {"gif", 8}, {"png", 9}};
    // Making frames and storing them asks nothing; a profile that was never loaded gives
    // every default.
    const trimora_cut::CutOptions options;
    trimora_cut::FlagPrompter prompter(options);
    trimora_cut::IniProfile profile;
    cutter::DocumentPictureWriter writer;
    for (const auto& [ext, type] : types)
        for (int percent : {100, 50, 200}) {
            cutter::CTrimoraDoc doc(prompter, profile, writer);
            const int cellW = kWidth / kGrid, cellH = kHeight / kGrid;
            for (int r = 0; r < kGrid; ++r)
                for (int c = 0; c < kGrid; ++c) {
                    cutter::WkFrame& f = doc.GetFrame(doc.NewFrame());
                    const int left = c * cellW + (cellW - kFrameW) / 2, top = r * cellH + (cellH - kFrameH) / 2;
                    f.rect = {left, top, left + kFrameW, top + kFrameH};
                    f.outputType = type;
                    f.magnification = percent;
                }
            const std::string path = dir + "/grid_" + ext + "_" + std::to_string(percent) + ".wif";
            if (!cutter::StoreFrameInfo(doc, path)) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                return 1;
            }
        }
    return 0;
}
