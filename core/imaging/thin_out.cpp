// Reductions of whole pictures (0 < ratio < 1). Colour and grey results are made by area
// averaging (area_reducer.h); palette pictures that keep their depth can only take a
// colour of their palette, so ThinOutSimple point-samples them at each target pixel's centre.

#include "core/dib.h"
#include "core/imaging/area_reducer.h"
#include "core/imaging/packed_pixels.h"
#include "core/orvik32.h"
#include "core/scaled_side.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

namespace orvik {

namespace {

struct Reduction {
    core::DibLayout source;
    int width = 0;  // of the result
    int height = 0;
};

std::optional<Reduction> planReduction(const Picture& pic, double ratio, int bitCount)
{
    if (!(ratio > 0.0 && ratio < 1.0))
        return std::nullopt;
    auto layout = core::inspectDib(pic);
    if (!layout || (bitCount != 0 && layout->bitCount != bitCount))
        return std::nullopt;
    Reduction r;
    r.source = *layout;
    // side x ratio < side <= INT_MAX, so the truncating conversion is defined.
    r.width = std::max(1, int(core::scaledSide(layout->width, ratio)));
    r.height = std::max(1, int(core::scaledSide(layout->height, ratio)));
    return r;
}

Picture newPicture(const Reduction& r, int bitCount, uint32_t paletteEntries, uint32_t clrUsed,
                   uint32_t clrImportant)
{
    core::NewDib spec;
    spec.width = r.width;
    spec.height = r.height;
    spec.bitCount = bitCount;
    spec.paletteEntries = paletteEntries;
    spec.clrUsed = clrUsed;
    spec.clrImportant = clrImportant;
    spec.xPelsPerMeter = r.source.xPelsPerMeter;
    spec.yPelsPerMeter = r.source.yPelsPerMeter;
    return core::createDib(spec);
}

// The grey level a palette entry stands for: its green, the component the system
// compares when it turns bilevel pictures into grey ones.
uint8_t paletteLevel(const core::DibLayout& l, uint32_t index)
{
    uint8_t blue, green, red;
    l.paletteEntry(index, blue, green, red);
    return green;
}

// Reduces r.source, whose rows `expand` turns into `channels` samples a pixel, into the
// new picture `target`, whose rows `store` fills from the reduced samples.
template <typename Expand, typename Store>
Picture reduceInto(const Reduction& r, Picture target, int channels, Expand&& expand, Store&& store)
{
    auto out = core::mutableDib(target);
    if (!out)
        return {};
    const bool done = reduceByArea(
        r.source.width, r.source.height, r.width, r.height, channels,
        [&](int y) { return expand(r.source.imageRow(y)); },
        [&](int y, const uint8_t* samples) { store(out->imageRow(y), samples); });
    return done ? target : Picture{};
}

// 8-bit grey result with the 256-level palette, made from one level per source pixel.
template <int Bits>
Picture reduceToGrey(const Reduction& r)
{
    Picture target = newPicture(r, 8, 256, 256, 256);
    if (!target)
        return {};
    uint8_t* palette = target.mutableData() + core::kPaletteOffset;
    for (int i = 0; i < 256; ++i)
        palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = uint8_t(i);

    std::array<uint8_t, (1 << Bits)> levels{};
    for (uint32_t i = 0; i < levels.size(); ++i)
        levels[i] = paletteLevel(r.source, i);
    std::vector<uint8_t> line(size_t(r.source.width));
    const size_t width = size_t(r.width);
    return reduceInto(
        r, std::move(target), 1,
        [&](const uint8_t* row) {
            for (size_t x = 0; x < line.size(); ++x)
                line[x] = levels[readPacked<Bits>(row, uint32_t(x))];
            return line.data();
        },
        [&](uint8_t* row, const uint8_t* samples) { std::memcpy(row, samples, width); });
}

Picture reduce24(const Reduction& r)
{
    Picture target = newPicture(r, 24, 0, 0, 0);
    if (!target)
        return {};
    const size_t bytes = size_t(r.width) * 3;
    return reduceInto(
        r, std::move(target), 3, [](const uint8_t* row) { return row; },
        [&](uint8_t* row, const uint8_t* samples) { std::memcpy(row, samples, bytes); });
}

// 5-5-5 pixels are averaged component by component on their 5-bit values.
Picture reduce16(const Reduction& r)
{
    Picture target = newPicture(r, 16, 0, 0, 0);
    if (!target)
        return {};
    std::vector<uint8_t> line(size_t(r.source.width) * 3);
    const size_t width = size_t(r.width);
    return reduceInto(
        r, std::move(target), 3,
        [&](const uint8_t* row) {
            uint8_t* s = line.data();
            for (size_t x = 0; x < size_t(r.source.width); ++x, s += 3) {
                const uint32_t p = readPacked<16>(row, uint32_t(x));
                s[0] = uint8_t(p & 31);
                s[1] = uint8_t((p >> 5) & 31);
                s[2] = uint8_t((p >> 10) & 31);
            }
            return line.data();
        },
        [&](uint8_t* row, const uint8_t* samples) {
            for (size_t x = 0; x < width; ++x, samples += 3)
                writePacked<16>(row, uint32_t(x),
                                uint32_t(samples[0]) | (uint32_t(samples[1]) << 5) |
                                    (uint32_t(samples[2]) << 10));
        });
}

Picture reducePaletteToColour(const Reduction& r)
{
    Picture target = newPicture(r, 24, 0, 0, 0);
    if (!target)
        return {};
    std::array<uint8_t, 256 * 3> colours{};
    for (uint32_t i = 0; i < 256; ++i)
        r.source.paletteEntry(i, colours[3 * i], colours[3 * i + 1], colours[3 * i + 2]);
    std::vector<uint8_t> line(size_t(r.source.width) * 3);
    const size_t bytes = size_t(r.width) * 3;
    return reduceInto(
        r, std::move(target), 3,
        [&](const uint8_t* row) {
            uint8_t* s = line.data();
            for (size_t x = 0; x < size_t(r.source.width); ++x, s += 3)
                std::memcpy(s, &colours[3 * size_t(row[x])], 3);
            return line.data();
        },
        [&](uint8_t* row, const uint8_t* samples) { std::memcpy(row, samples, bytes); });
}

// The source position at the centre of each target position: floor((i + 1/2) * S / s).
std::vector<uint32_t> centreSamples(uint32_t sourceLength, uint32_t targetLength)
{
    std::vector<uint32_t> positions(targetLength);
    for (uint64_t i = 0; i < targetLength; ++i)
        positions[size_t(i)] = uint32_t((2 * i + 1) * sourceLength / (2 * uint64_t(targetLength)));
    return positions;
}

// Palette pictures keep depth and palette; each target pixel takes the source pixel at
// its centre.
template <int Bits>
Picture samplePalettePicture(const Reduction& r, const Picture& src)
{
    const uint32_t entries = std::min<uint32_t>(r.source.paletteEntries, 1u << Bits);
    const uint32_t clrUsed = (r.source.clrUsed == 0 || r.source.clrUsed > entries) ? entries
                                                                                   : r.source.clrUsed;
    const uint32_t important = core::readLe32(src.data() + core::dib_field::biClrImportant);
    Picture target = newPicture(r, Bits, entries, clrUsed, important <= clrUsed ? important : 0);
    auto out = core::mutableDib(target);
    if (!out)
        return {};
    std::memcpy(out->palette(), r.source.palette, size_t(entries) * 4);
    const std::vector<uint32_t> xs = centreSamples(uint32_t(r.source.width), uint32_t(r.width));
    const std::vector<uint32_t> ys = centreSamples(uint32_t(r.source.height), uint32_t(r.height));
    for (int y = 0; y < r.height; ++y) {
        const uint8_t* from = r.source.imageRow(int(ys[size_t(y)]));
        uint8_t* to = out->imageRow(y);
        for (size_t x = 0; x < xs.size(); ++x)
            writePacked<Bits>(to, uint32_t(x), readPacked<Bits>(from, xs[x]));
    }
    return target;
}

// Runs a reduction; a failed allocation in the helpers' own buffers gives null.
template <typename F>
Picture guarded(F&& f)
{
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return {};
    }
}

} // namespace

Picture CDibCtrlSubs::ThinOutBmtoGrey(const Picture& src, double ratio)
{
    auto r = planReduction(src, ratio, 1);
    return r ? guarded([&] { return reduceToGrey<1>(*r); }) : Picture{};
}

Picture CDibCtrlSubs::ThinOutGreytoGrey(const Picture& src, double ratio)
{
    auto r = planReduction(src, ratio, 8);
    return r ? guarded([&] { return reduceToGrey<8>(*r); }) : Picture{};
}

Picture CDibCtrlSubs::ThinOutPaltoDir(const Picture& src, double ratio)
{
    auto r = planReduction(src, ratio, 8);
    return r ? guarded([&] { return reducePaletteToColour(*r); }) : Picture{};
}

Picture CDibCtrlSubs::ThinOutDirtoDir(const Picture& src, double ratio)
{
    auto r = planReduction(src, ratio, 16);
    return r ? guarded([&] { return reduce16(*r); }) : Picture{};
}

Picture CDibCtrlSubs::ThinOutColtoCol(const Picture& src, double ratio)
{
    auto r = planReduction(src, ratio, 24);
    return r ? guarded([&] { return reduce24(*r); }) : Picture{};
}

Picture CDibCtrlSubs::ThinOutSimple(const Picture& src, double ratio)
{
    auto r = planReduction(src, ratio, 0);
    if (!r)
        return {};
    return guarded([&]() -> Picture {
        switch (r->source.bitCount) {
        case 1: return samplePalettePicture<1>(*r, src);
        case 4: return samplePalettePicture<4>(*r, src);
        case 8: return samplePalettePicture<8>(*r, src);
        case 16: return reduce16(*r);
        case 24: return reduce24(*r);
        default: return {};
        }
    });
}

} // namespace orvik
