#include "bench/imaging/bench_inputs.h"

#include "core/dib.h"
#include "core/dib_ctrl.h"
#include "core/orvik32.h"
#include "core/png/png_load.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <utility>

namespace bench {
namespace {

using Size = std::pair<int, int>;

core::Picture makePhoto(int width, int height)
{
    core::Picture pic = core::createDib({.width = width, .height = height, .bitCount = 24});
    auto dib = core::mutableDib(pic);
    if (!dib)
        throw std::runtime_error("cannot allocate the benchmark picture");
    uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = dib->imageRow(y);
        const double fy = double(y) / height;
        for (int x = 0; x < width; ++x) {
            const double fx = double(x) / width;
            state = state * 1664525u + 1013904223u;
            const int noise = int(state >> 28) - 8;
            auto clamp = [](int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
            row[3 * x + 2] = clamp(int(128 + 100 * std::sin(6.0 * fx + 2.0 * fy)) + noise);
            row[3 * x + 1] = clamp(int(128 + 90 * std::cos(4.0 * fy - 3.0 * fx)) + noise);
            row[3 * x + 0] = clamp(((x / 37 + y / 29) % 2 ? 200 : 60) + noise);
        }
    }
    return pic;
}

} // namespace

const core::Picture& photo(int width, int height)
{
    static std::map<Size, core::Picture> made;
    auto& pic = made[{width, height}];
    if (!pic)
        pic = makePhoto(width, height);
    return pic;
}

const std::vector<uint8_t>& photoRgb(int width, int height)
{
    static std::map<Size, std::vector<uint8_t>> made;
    auto& rgb = made[{width, height}];
    if (rgb.empty()) {
        auto dib = core::inspectDib(photo(width, height));
        rgb.resize(size_t(width) * height * 3);
        for (int y = 0; y < height; ++y) {
            const uint8_t* src = dib->imageRow(y);
            uint8_t* dst = rgb.data() + size_t(y) * width * 3;
            for (int x = 0; x < width; ++x) {
                dst[3 * x] = src[3 * x + 2];
                dst[3 * x + 1] = src[3 * x + 1];
                dst[3 * x + 2] = src[3 * x];
            }
        }
    }
    return rgb;
}

namespace {

// The path of photo(width, height) written once with the given writer.
template <typename Writer>
const std::string& photoFile(int width, int height, const char* extension, Writer write)
{
    static std::map<std::pair<Size, std::string>, std::string> made;
    auto& path = made[{{width, height}, extension}];
    if (path.empty()) {
        path = scratchDir() + "/photo-" + std::to_string(width) + "x" + std::to_string(height) + "." + extension;
        if (write(path.c_str(), photo(width, height)) != 0)
            throw std::runtime_error("cannot write the benchmark file " + path);
    }
    return path;
}

} // namespace

const std::string& photoJpeg(int width, int height)
{
    return photoFile(width, height, "jpg", [](const char* path, const core::Picture& pic) {
        return orvik::CJpgLoad().JpgSave(path, pic);
    });
}

const std::string& photoPng(int width, int height)
{
    return photoFile(width, height, "png", [](const char* path, const core::Picture& pic) {
        return core::CPngLoad().PngSave(path, pic);
    });
}

const std::string& photoTiff(int width, int height)
{
    return photoFile(width, height, "tif", [](const char* path, const core::Picture& pic) {
        orvik::CTiffLoad tiff;
        tiff.TifCompressCtrl(1);
        return tiff.TifSave(path, pic);
    });
}

const std::string& photoGif(int width, int height)
{
    return photoFile(width, height, "gif", [](const char* path, const core::Picture& pic) {
        return orvik::CGifLoad().GifSave(path, core::CDibCtrl().Reduce24to8(pic));
    });
}

const std::string& scratchDir()
{
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "trimora-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a scratch folder");
        std::atexit([] { std::filesystem::remove_all(scratchDir()); });
        return pattern;
    }();
    return dir;
}

} // namespace bench
