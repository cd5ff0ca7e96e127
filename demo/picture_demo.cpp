// A small command-line run of the imaging core: load a picture (or make a sample), cut
// out its middle, fit it into 1200x900, sharpen it and write it as BMP and JPEG.
//
//   picture-demo [PICTURE] [OUTPUT_FOLDER]     (an empty PICTURE means: make a sample)
#include "core/dib.h"
#include "core/dib_ctrl.h"
#include "core/orvik32.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// A photo-like sample: colour gradients, a checker of hard edges and a little noise.
core::Picture makeSample(int width, int height)
{
    core::Picture pic = core::createDib({.width = width, .height = height, .bitCount = 24,
                                         .xPelsPerMeter = 11811, .yPelsPerMeter = 11811});
    auto dib = core::mutableDib(pic);
    uint32_t state = 7;
    for (int y = 0; dib && y < height; ++y) {
        uint8_t* row = dib->imageRow(y);
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            const int noise = int(state >> 29) - 4;
            auto clamp = [](double v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
            const double fx = double(x) / width, fy = double(y) / height;
            row[3 * x + 2] = clamp(128 + 110 * std::sin(5 * fx + fy) + noise);
            row[3 * x + 1] = clamp(128 + 100 * std::cos(3 * fy - 2 * fx) + noise);
            row[3 * x] = clamp(((x / 64 + y / 64) % 2 ? 210 : 50) + noise);
        }
    }
    return pic;
}

bool writeBmp(const core::Picture& pic, const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(pic.data(), 1, pic.size(), f) == pic.size();
    return std::fclose(f) == 0 && ok;
}

void describe(const char* what, const core::Picture& pic)
{
    if (auto l = core::inspectDib(pic))
        std::printf("%-10s %d x %d, %d bits\n", what, l->width, l->height, l->bitCount);
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path outDir = argc > 2 ? argv[2] : "demo-output";
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", outDir.c_str(), ec.message().c_str());
        return 1;
    }

    std::string input;
    if (argc > 1 && argv[1][0] != '\0') {
        input = argv[1];
    } else {
        input = (outDir / "sample.bmp").string();
        if (!writeBmp(makeSample(2400, 1800), input)) {
            std::fprintf(stderr, "cannot write the sample picture %s\n", input.c_str());
            return 1;
        }
        std::printf("no picture given: made the sample %s\n", input.c_str());
    }

    core::CDibCtrl dib;
    dib.SetSizeLimit(9000, 9000);
    core::Picture pic = dib.LoadPictureFile(input.c_str(), 0);
    if (!pic)
        return 1;
    describe("loaded", pic);

    const auto l = core::inspectDib(pic);
    const core::CropRect middle{l->width / 10, l->height / 10, l->width - l->width / 10,
                                l->height - l->height / 10};
    core::Picture cut = dib.CropPicture(middle, pic);
    if (!cut) {
        // Depths the crop does not take (4-bit pictures arrive as 8-bit; 32-bit BMPs do not load).
        std::fprintf(stderr, "cannot crop this picture\n");
        return 1;
    }
    describe("cropped", cut);

    double ratio = 0;
    core::Picture fitted = dib.FitPicture(cut, 1200, 900, &ratio);
    if (!fitted)
        return 1;
    std::printf("scaled by %.4f\n", ratio);
    describe("scaled", fitted);

    core::Picture sharp = dib.SharpenPicture(std::move(fitted), 40);
    describe("sharpened", sharp);

    const std::string bmpPath = (outDir / "result.bmp").string();
    const std::string jpgPath = (outDir / "result.jpg").string();
    if (!writeBmp(sharp, bmpPath) || orvik::CJpgLoad().JpgSave(jpgPath.c_str(), sharp) != 0) {
        std::fprintf(stderr, "cannot write the results into %s\n", outDir.c_str());
        return 1;
    }
    std::printf("wrote %s and %s\n", bmpPath.c_str(), jpgPath.c_str());
    return 0;
}
